// Four colours as one value, and the ways of rearranging them. The compiler keeps a Quad in two ymm
// registers in the AVX builds and in four xmm registers in the SSE builds.
#pragma once

#include "builds/lanes.h"
#include "half_rgba/slots.h"

namespace half_rgba {
namespace {

/// Four parts of four floats: pixels where it is interleaved, channels where it is transposed.
using Quad = FourPixels;

inline Float8 join(Float4 low, Float4 high) {
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

inline Quad join(Float8 low, Float8 high) {
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

inline Quad join(Float4 a, Float4 b, Float4 c, Float4 d) { return join(join(a, b), join(c, d)); }

/// Lanes 4 * kPart to 4 * kPart + 3 of a Quad or a Float8.
template <int kPart, class Vector>
inline Float4 part(Vector v) {
  return __builtin_shufflevector(v, v, 4 * kPart, 4 * kPart + 1, 4 * kPart + 2, 4 * kPart + 3);
}

/// Parts kFirst to 3 of `a`, then as many of `b` as make a quad.
template <int kFirst>
inline Quad window(Quad a, Quad b) {
  const Float4 parts[] = {part<0>(a), part<1>(a), part<2>(a), part<3>(a),
                          part<0>(b), part<1>(b), part<2>(b)};
  return join(parts[kFirst], parts[kFirst + 1], parts[kFirst + 2], parts[kFirst + 3]);
}

struct Unzipped {
  Float8 firstParts;
  Float8 secondParts;
};

inline Unzipped unzip(Float8 a, Float8 b) {
  return {join(part<0>(a), part<0>(b)), join(part<1>(a), part<1>(b))};
}

/// Outputs are aligned to 16 bytes, which is less than a ymm register would like.
inline void storeQuad(Float4* out, Quad q) {
  __builtin_memcpy(__builtin_assume_aligned(out, 16), &q, sizeof q);
}

inline void storeParts(Float4* out0, Float4* out1, Float4* out2, Float4* out3, Quad q) {
  *out0 = part<0>(q);
  *out1 = part<1>(q);
  *out2 = part<2>(q);
  *out3 = part<3>(q);
}

inline Quad uniformQuad(Float4 v) { return join(v, v, v, v); }

// Given one shuffle of all sixteen lanes the compiler finds a poor way, so these spell out theirs.
#ifdef __AVX__

inline Quad transpose4x4(Quad q) {
  const Float8 first = join(part<0>(q), part<1>(q));
  const Float8 second = join(part<2>(q), part<3>(q));
  const Float8 low = _mm256_unpacklo_ps(first, second);
  const Float8 high = _mm256_unpackhi_ps(first, second);
  const Float8 even = _mm256_permute2f128_ps(low, high, 0x20);
  const Float8 odd = _mm256_permute2f128_ps(low, high, 0x31);
  const Float8 parts02 = _mm256_unpacklo_ps(even, odd);
  const Float8 parts13 = _mm256_unpackhi_ps(even, odd);
  return join(part<0>(parts02), part<0>(parts13), part<1>(parts02), part<1>(parts13));
}

inline Quad broadcastEachLane(Float4 v) {
  const Float8 twice = join(v, v);
  return join(_mm256_permutevar_ps(twice, opaque(_mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1))),
              _mm256_permutevar_ps(twice, opaque(_mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3))));
}

#else

inline Quad transpose4x4(Quad q) {
  Float4 a = part<0>(q), b = part<1>(q), c = part<2>(q), d = part<3>(q);
  _MM_TRANSPOSE4_PS(a, b, c, d);
  return join(a, b, c, d);
}

inline Quad broadcastEachLane(Float4 v) {
  return join(broadcastLane<0>(v), broadcastLane<1>(v), broadcastLane<2>(v), broadcastLane<3>(v));
}

#endif

/// An interleaved quad in layout L.
template <Layout L>
inline Quad toLayout(Quad pixels) {
  return L == Layout::interleaved ? pixels : transpose4x4(pixels);
}

/// Gives all four channels of pixel k the value of lane k.
template <Layout L>
inline Quad spreadOverChannels(Float4 v) {
  return L == Layout::interleaved ? broadcastEachLane(v) : uniformQuad(v);
}

}  // namespace
}  // namespace half_rgba
