// The function types of the entries.
//
// Code that calls an entry with Float8 arguments or a FourPixels result must be compiled for the
// register width of that entry's build: with -mavx for AVX10 and F16C, without for SSE3 and SSE41.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "half_rgba/image_descriptor.h"
#include "half_rgba/vectors.h"

namespace half_rgba {

/// What a slot of a table holds. Cast it to the calling form of its region.
using Entry = void (*)();

/// `coord` is x, y, then z or the layer. Color is Float4 or RawHalfBits; Coord is Float4 or Int4.
template <class Color, class Coord>
using OnePixelRead = Color(const ImageDescriptor* desc, Coord coord);

/// Lane k of each coordinate belongs to pixel k.
using FourWideRead = FourPixels(const ImageDescriptor* desc, Float4 x, Float4 y);
using FourWideRead3d = FourPixels(const ImageDescriptor* desc, Float4 x, Float4 y, Float4 z);

/// Returns `resultPointer`.
using EightWideRead = EightPixels*(EightPixels* resultPointer, const ImageDescriptor* desc,
                                   Float8 x, Float8 y);

/// Samples pixel j at origin + step * (firstIndex + j) and returns 0. Lanes 2 and 3 of `origin`
/// and `step` are 0. Outputs are 16-byte aligned, with room for `pixelCount` rounded up to 4.
using SpanRead = int(const ImageDescriptor* desc, int32_t firstIndex, size_t pixelCount,
                     Float4* pixels, Float4 origin, Float4 step);
using SpanReadTransposed = int(const ImageDescriptor* desc, int32_t firstIndex, size_t pixelCount,
                               float* redPlane, float* greenPlane, float* bluePlane,
                               float* alphaPlane, Float4 origin, Float4 step);

/// Color is Float4 or Int4. No write checks its coordinates.
template <class Color>
using OnePixelWrite = void(const ImageDescriptor* desc, Color color, Int4 coord);

/// Writes four texels from `coord` to the right. c0 to c3 are pixels, or, transposed, channels.
using FourWideWrite = void(const ImageDescriptor* desc, Float4 c0, Float4 c1, Float4 c2, Float4 c3,
                           Int4 coord);

/// A four-wide write of lanes 0-3 at `coord`, then one of lanes 4-7 four texels further right.
using EightWideWrite = void(const ImageDescriptor* desc, Float8 c0, Float8 c1, Float8 c2, Float8 c3,
                            Int4 coord);

/// Writes `pixelCount` texels from (x, y) to the right and returns 1. Sources are 16-byte aligned.
using RunWrite = int(const ImageDescriptor* desc, int64_t x, int64_t y, uint64_t pixelCount,
                     const Float4* pixels);
using RunWriteTransposed = int(const ImageDescriptor* desc, int64_t x, int64_t y,
                               uint64_t pixelCount, const float* redPlane, const float* greenPlane,
                               const float* bluePlane, const float* alphaPlane);

/// Encodes the four floats at `color`. Neither `color` nor `texel` needs any alignment.
using PixelConversion = void(const void* color, HalfTexel* texel, const void* floatToHalfConstants);

}  // namespace half_rgba
