// The two blocks of constants that a host keeps for its descriptors to point into. A block that is
// default-initialised holds the right values, and one block serves any number of images.
#pragma once

#include <stddef.h>

#include "half_rgba/vectors.h"

namespace half_rgba {

/// A descriptor points this many bytes into either block; slots lie on both sides of that anchor.
constexpr size_t kConstantBlockAnchor = 0x40;

/// The constants of reads. The host has no choice in them that could change a result, and the
/// library keeps copies of its own of those it uses (halfTexelOffset, unitStep, quadAdvance and so
/// on, under the same names), so that no read needs to load them.
struct HalfToFloatConstants {
  Int4 signMask = Int4{} + INT32_MIN;
  Int4 unused0[1] = {};
  Int4 infNanThreshold = Int4{} + 0x7BFF0000;
  Int4 infNanExponent = Int4{} + 0x7F800000;
  Float4 rebiasFactor = Float4{} + 0x1p112F;
  Int4 unused1[2] = {};
  Float4 halfTexelOffset = Float4{} + 0.5F;
  Int4 unused2[2] = {};
  Float4 unitStep = Float4{} + 1.0F;
  Float4 integerThreshold = Float4{} + 0x1p23F;
  Int4 unused3[4] = {};
  Int4 laneIndices = {0, 1, 2, 3};
  Int4 highHalfMask = Int4{} + ~0xFFFF;
  Int4 unused4[2] = {};
  Float4 quadAdvance = Float4{} + 4.0F;

  [[nodiscard]] const void* anchor() const {
    return reinterpret_cast<const char*>(this) + kConstantBlockAnchor;
  }
};

/// The constants of the software encoders. The host may choose overflowClamp and flushThreshold.
struct FloatToHalfConstants {
  Int4 signMask = Int4{} + INT32_MIN;
  Float4 denormMagic = Float4{} + 0.5F;
  Int4 unused0[11] = {};
  Int4 halfSignMask = Int4{} + ~0x7FFF7FFF;
  Int4 exponentMask = Int4{} + 0x7F800000;
  Int4 roundingExponentOffset = Int4{} + (13 << 23);
  Float4 minNormalHalf = Float4{} + 0x1p-14F;
  /// From 65520 to 65568, large colours become infinite; from 65504 to below 65520 they saturate.
  Float4 overflowClamp = Float4{} + 65536.0F;
  /// The four-wide encoder turns smaller magnitudes into zeros. Up to 2^-25, rounding does anyway.
  Float4 flushThreshold = Float4{} + 0x1p-25F;
  Float4 rebiasScale = Float4{} + 0x1p-112F;
  Int4 unused1[1] = {};
  Int4 rebiasAdd = Int4{} + ((13 << 23) - (113 << 10));
  Int4 lowWordShuffle = {0x05040100, 0x0D0C0908, 0, 0};

  [[nodiscard]] const void* anchor() const {
    return reinterpret_cast<const char*>(this) + kConstantBlockAnchor;
  }
};

static_assert(offsetof(HalfToFloatConstants, signMask) == kConstantBlockAnchor - 0x40);
static_assert(offsetof(HalfToFloatConstants, infNanThreshold) == kConstantBlockAnchor - 0x20);
static_assert(offsetof(HalfToFloatConstants, infNanExponent) == kConstantBlockAnchor - 0x10);
static_assert(offsetof(HalfToFloatConstants, rebiasFactor) == kConstantBlockAnchor);
static_assert(offsetof(HalfToFloatConstants, halfTexelOffset) == kConstantBlockAnchor + 0x30);
static_assert(offsetof(HalfToFloatConstants, unitStep) == kConstantBlockAnchor + 0x60);
static_assert(offsetof(HalfToFloatConstants, integerThreshold) == kConstantBlockAnchor + 0x70);
static_assert(offsetof(HalfToFloatConstants, laneIndices) == kConstantBlockAnchor + 0xC0);
static_assert(offsetof(HalfToFloatConstants, highHalfMask) == kConstantBlockAnchor + 0xD0);
static_assert(offsetof(HalfToFloatConstants, quadAdvance) == kConstantBlockAnchor + 0x100);

static_assert(offsetof(FloatToHalfConstants, signMask) == kConstantBlockAnchor - 0x40);
static_assert(offsetof(FloatToHalfConstants, denormMagic) == kConstantBlockAnchor - 0x30);
static_assert(offsetof(FloatToHalfConstants, halfSignMask) == kConstantBlockAnchor + 0x90);
static_assert(offsetof(FloatToHalfConstants, exponentMask) == kConstantBlockAnchor + 0xA0);
static_assert(offsetof(FloatToHalfConstants, roundingExponentOffset) ==
              kConstantBlockAnchor + 0xB0);
static_assert(offsetof(FloatToHalfConstants, minNormalHalf) == kConstantBlockAnchor + 0xC0);
static_assert(offsetof(FloatToHalfConstants, overflowClamp) == kConstantBlockAnchor + 0xD0);
static_assert(offsetof(FloatToHalfConstants, flushThreshold) == kConstantBlockAnchor + 0xE0);
static_assert(offsetof(FloatToHalfConstants, rebiasScale) == kConstantBlockAnchor + 0xF0);
static_assert(offsetof(FloatToHalfConstants, rebiasAdd) == kConstantBlockAnchor + 0x110);
static_assert(offsetof(FloatToHalfConstants, lowWordShuffle) == kConstantBlockAnchor + 0x120);

}  // namespace half_rgba
