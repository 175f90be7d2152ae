// Four colours as one value, and the ways of rearranging them. The compiler keeps a Quad in two ymm
// registers in the AVX builds and in four xmm registers in the SSE builds.
//
// Blends treat all lanes alike, so they may run in any order of them. The blend order of the
// interleaved layout is that layout. That of the transposed layout is "zipped", half way there:
//
//   R0 R2 G0 G2 | B0 B2 A0 A2 | R1 R3 G1 G3 | B1 B3 A1 A3
//
// Zipping two texels costs no more than putting them side by side, which each tap needs anyway. The
// other half of the transposition is then paid once, for the result.
#pragma once

#include "builds/lanes.h"
#include "half_rgba/layout.h"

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

inline Float8 firstHalf(Quad q) { return join(part<0>(q), part<1>(q)); }
inline Float8 secondHalf(Quad q) { return join(part<2>(q), part<3>(q)); }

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

/// Blends run on more of the processor's units than shuffles that cross the middle of a register.
inline Unzipped unzip(Float8 a, Float8 b) {
  const Float8 middle = opaque(_mm256_permute2f128_ps(a, b, 0x21));
  return {_mm256_blend_ps(a, middle, 0xF0), _mm256_blend_ps(middle, b, 0xF0)};
}

inline Quad pixelsToZipped(Quad q) {
  const Float8 low = _mm256_unpacklo_ps(firstHalf(q), secondHalf(q));
  const Float8 high = _mm256_unpackhi_ps(firstHalf(q), secondHalf(q));
  return join(_mm256_permute2f128_ps(low, high, 0x20), _mm256_permute2f128_ps(low, high, 0x31));
}

inline Quad zippedToChannels(Quad q) {
  const Float8 redBlue = opaque(_mm256_unpacklo_ps(firstHalf(q), secondHalf(q)));
  const Float8 greenAlpha = opaque(_mm256_unpackhi_ps(firstHalf(q), secondHalf(q)));
  return join(part<0>(redBlue), part<0>(greenAlpha), part<1>(redBlue), part<1>(greenAlpha));
}

inline Quad broadcastEachLane(Float4 v) {
  const Float8 twice = join(v, v);
  return join(_mm256_permutevar_ps(twice, opaque(_mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1))),
              _mm256_permutevar_ps(twice, opaque(_mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3))));
}

inline Quad zipLanes(Float4 v) {
  const Float8 twice = opaque(join(v, v));
  return join(_mm256_permute_ps(twice, 0x88), _mm256_permute_ps(twice, 0xDD));
}

#else

inline Unzipped unzip(Float8 a, Float8 b) {
  return {join(part<0>(a), part<0>(b)), join(part<1>(a), part<1>(b))};
}

inline Quad pixelsToZipped(Quad q) {
  return join(_mm_unpacklo_ps(part<0>(q), part<2>(q)), _mm_unpackhi_ps(part<0>(q), part<2>(q)),
              _mm_unpacklo_ps(part<1>(q), part<3>(q)), _mm_unpackhi_ps(part<1>(q), part<3>(q)));
}

/// The same shuffle once more completes a transposition.
inline Quad zippedToChannels(Quad q) { return pixelsToZipped(q); }

inline Quad broadcastEachLane(Float4 v) {
  return join(broadcastLane<0>(v), broadcastLane<1>(v), broadcastLane<2>(v), broadcastLane<3>(v));
}

inline Quad zipLanes(Float4 v) {
  const Float4 even = __builtin_shufflevector(v, v, 0, 2, 0, 2);
  const Float4 odd = __builtin_shufflevector(v, v, 1, 3, 1, 3);
  return join(even, even, odd, odd);
}

#endif

/// An interleaved quad in the blend order of layout L.
template <Layout L>
inline Quad toBlendOrder(Quad pixels) {
  return L == Layout::interleaved ? pixels : pixelsToZipped(pixels);
}

/// A quad in layout L, from one in its blend order.
template <Layout L>
inline Quad toLayout(Quad blended) {
  return L == Layout::interleaved ? blended : zippedToChannels(blended);
}

/// Gives all four channels of pixel k the value of lane k, in the blend order of layout L.
template <Layout L>
inline Quad spreadOverChannels(Float4 v) {
  return L == Layout::interleaved ? broadcastEachLane(v) : zipLanes(v);
}

}  // namespace
}  // namespace half_rgba
