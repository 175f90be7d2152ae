// Half to float. Every half widens exactly; only the sign of a NaN depends on the build.
#pragma once

#include "builds/quad.h"
#include "texel/texel.h"

namespace half_rgba {
namespace {

#ifdef __F16C__

inline Float8 widenPair(TexelPair halves) { return _mm256_cvtph_ps(bitCast<__m128i>(halves)); }
inline Float4 widenTexel(TexelPair halves) { return _mm_cvtph_ps(bitCast<__m128i>(halves)); }

#else

/// Moves the fields of each half to their places in a float, which then is 2^112 times too small,
/// and multiplies; that also normalises subnormals. A NaN comes out quiet and positive.
///
/// The upper and the lower 16 bits of the floats are built apart, so that each step serves eight
/// channels. For that the constants are 16 bits wide, and our own rather than the host's.
class HalfWidening {
 public:
  explicit HalfWidening(TexelPair halves) {
    const TexelPair magnitude = halves & ~signMask;
    // As signed words, negative NaNs lie above negative infinity, with the positive halves.
    const TexelPair sign = (halves <= negativeInfinity) & signMask;
    upper_ = sign | magnitude >> 3 | ((magnitude > infNanThreshold) & infNanExponent);
    lower_ = bitCast<TexelPair>(bitCast<UnsignedWords>(halves) << 13);
  }

  [[nodiscard]] Float4 first() const {
    return bitCast<Float4>(zipLow(lower_, upper_)) * rebiasFactor;
  }
  [[nodiscard]] Float4 second() const {
    return bitCast<Float4>(zipHigh(lower_, upper_)) * rebiasFactor;
  }

 private:
  static constexpr int16_t signMask = INT16_MIN;
  static constexpr int16_t negativeInfinity = signMask | 0x7C00;
  static constexpr int16_t infNanThreshold = 0x7BFF;
  static constexpr int16_t infNanExponent = 0x7F80;
  static constexpr float rebiasFactor = 0x1p112F;

  TexelPair upper_;
  TexelPair lower_;
};

inline Float8 widenPair(TexelPair halves) {
  const HalfWidening widening(halves);
  return join(widening.first(), widening.second());
}

inline Float4 widenTexel(TexelPair halves) { return HalfWidening(halves).first(); }

#endif

template <Layout L>
inline Quad widenQuad(TexelQuad texels) {
  if constexpr (L == Layout::transposed) texels = transpose4x4(texels);
  return join(widenPair(texels.low), widenPair(texels.high));
}

inline RawHalfBits rawHalfBits(TexelPair halves) {
  return bitCast<RawHalfBits>(zipLow(halves, TexelPair{}));
}

}  // namespace
}  // namespace half_rgba
