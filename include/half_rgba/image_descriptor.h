// An image as the host describes it to every entry.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "half_rgba/vectors.h"

namespace half_rgba {

/// Four IEEE 754 binary16 values. A texel may lie at any address.
struct __attribute__((packed)) HalfTexel {
  uint16_t r, g, b, a;
};

/// The largest extent of an axis, and the largest layer count: a float holds every index up to it.
constexpr int32_t kMaxExtent = 1 << 24;

/// Texel (x, y, z) lies at texels + 8 * x + rowPitch * y + slicePitch * z, where z is the slice of
/// a 3D image or the layer of an array. A 1D image is a 2D image of one row.
struct ImageDescriptor {
  Int4 maxIndex;        ///< Extent - 1 along x, y and z.
  Float4 size;          ///< Extent along x, y and z; 0 or more in the lanes of absent axes.
  uint64_t rowPitch;    ///< Below 2^32 for four-wide, eight-wide and span reads.
  uint64_t slicePitch;  ///< Likewise.
  HalfTexel* texels;
  const void* halfToFloatConstants;  ///< HalfToFloatConstants::anchor()
  const void* floatToHalfConstants;  ///< FloatToHalfConstants::anchor()
};

static_assert(sizeof(HalfTexel) == 8 && alignof(HalfTexel) == 1);
static_assert(alignof(ImageDescriptor) == 16);
static_assert(offsetof(ImageDescriptor, maxIndex) == 0x00);
static_assert(offsetof(ImageDescriptor, size) == 0x10);
static_assert(offsetof(ImageDescriptor, rowPitch) == 0x20);
static_assert(offsetof(ImageDescriptor, slicePitch) == 0x28);
static_assert(offsetof(ImageDescriptor, texels) == 0x30);
static_assert(offsetof(ImageDescriptor, halfToFloatConstants) == 0x38);
static_assert(offsetof(ImageDescriptor, floatToHalfConstants) == 0x40);

}  // namespace half_rgba
