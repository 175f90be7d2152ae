// Where texels lie, and loading and storing them as they are.
#pragma once

#include "builds/lanes.h"
#include "half_rgba/image_descriptor.h"

namespace half_rgba {
namespace {

/// A distance in image memory. Unsigned, so that a step backwards is a sum that wraps.
using ByteOffset = uint64_t;

constexpr ByteOffset kTexelBytes = sizeof(HalfTexel);

/// Two texels, the first in lanes 0-3. A single texel travels as the first of a pair.
using TexelPair = int16_t __attribute__((vector_size(16)));
using UnsignedWords = uint16_t __attribute__((vector_size(16)));

struct TexelQuad {
  TexelPair low;   ///< Texels 0 and 1.
  TexelPair high;  ///< Texels 2 and 3.
};

inline ByteOffset texelOffset(const ImageDescriptor& image, int64_t x, int64_t y, int64_t z = 0) {
  return x * kTexelBytes + y * image.rowPitch + z * image.slicePitch;
}

inline HalfTexel* texelAddress(const ImageDescriptor& image, int64_t x, int64_t y, int64_t z = 0) {
  return reinterpret_cast<HalfTexel*>(reinterpret_cast<char*>(image.texels) +
                                      static_cast<ptrdiff_t>(texelOffset(image, x, y, z)));
}

inline const HalfTexel* offsetBy(const HalfTexel* texel, ByteOffset offset) {
  return reinterpret_cast<const HalfTexel*>(reinterpret_cast<const char*>(texel) +
                                            static_cast<ptrdiff_t>(offset));
}

inline TexelPair loadTexel(const HalfTexel* texel) {
  return bitCast<TexelPair>(Long2{loadUnaligned<uint64_t>(texel), 0});
}

inline TexelPair loadTexels(const HalfTexel* first, const HalfTexel* second) {
  return bitCast<TexelPair>(Long2{loadUnaligned<uint64_t>(first), loadUnaligned<uint64_t>(second)});
}

inline TexelPair loadAdjacentPair(const HalfTexel* first) {
  return loadUnaligned<TexelPair>(first);
}

inline TexelQuad loadAdjacentQuad(const HalfTexel* first) {
  return {loadAdjacentPair(first), loadAdjacentPair(first + 2)};
}

inline void storeTexel(HalfTexel* texel, TexelPair halves) {
  storeUnaligned(texel, bitCast<Long2>(halves)[0]);
}

inline void storeAdjacentQuad(HalfTexel* first, TexelQuad texels) {
  storeUnaligned(first, texels.low);
  storeUnaligned(first + 2, texels.high);
}

/// Lanes 0-3 of `a` and `b` in turn: a0, b0, a1, b1 and so on.
inline TexelPair zipLow(TexelPair a, TexelPair b) {
  return __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
}

inline TexelPair zipHigh(TexelPair a, TexelPair b) {
  return __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
}

/// Texels 0 and 2 zipped, then 1 and 3.
inline TexelQuad zip(TexelQuad q) { return {zipLow(q.low, q.high), zipHigh(q.low, q.high)}; }

/// Turns four texels into four channels, or back. On halves this takes half the shuffles that it
/// takes on floats.
inline TexelQuad transpose4x4(TexelQuad q) { return zip(zip(q)); }

}  // namespace
}  // namespace half_rgba
