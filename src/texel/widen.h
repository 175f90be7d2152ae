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
    const TexelPair magnitude = halves & upperMagnitudeMask;
    const TexelPair infNan = (magnitude > infNanThreshold) & infNanExponent;
    // As signed words, negative NaNs lie above negative infinity, with the positive halves.
    const TexelPair negative = halves <= negativeInfinity;
    // The average shifts the fields right by their third place and brings in the sign from above.
    upper_ = bitCast<TexelPair>(
        _mm_avg_epu16(bitCast<__m128i>(magnitude >> 2 | infNan), bitCast<__m128i>(negative)));
    lower_ = bitCast<TexelPair>(bitCast<UnsignedWords>(halves) << 13);
  }

  [[nodiscard]] Float4 first() const {
    return bitCast<Float4>(zipLow(lower_, upper_)) * rebiasFactor;
  }
  [[nodiscard]] Float4 second() const {
    return bitCast<Float4>(zipHigh(lower_, upper_)) * rebiasFactor;
  }

 private:
  static constexpr int16_t upperMagnitudeMask = 0x7FF8;
  static constexpr int16_t infNanThreshold = 0x7BFF;
  static constexpr auto infNanExponent = static_cast<int16_t>(0xFF00);
  static constexpr auto negativeInfinity = static_cast<int16_t>(0xFC00);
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

/// In the blend order of layout L.
template <Layout L>
inline Quad widenTaps(TexelQuad texels) {
  return widenQuad<Layout::interleaved>(L == Layout::interleaved ? texels : zip(texels));
}

/// The lower and the upper x taps of four pixels, in the blend order of a layout.
struct TapQuads {
  Quad lower;
  Quad upper;
};

template <Layout L>
inline TapQuads widenTapPairs(TexelPair p0, TexelPair p1, TexelPair p2, TexelPair p3) {
  if constexpr (L == Layout::interleaved) {
    const Unzipped first = unzip(widenPair(p0), widenPair(p1));
    const Unzipped second = unzip(widenPair(p2), widenPair(p3));
    return {join(first.firstParts, second.firstParts), join(first.secondParts, second.secondParts)};
  } else {
    return {join(widenPair(zipLow(p0, p2)), widenPair(zipLow(p1, p3))),
            join(widenPair(zipHigh(p0, p2)), widenPair(zipHigh(p1, p3)))};
  }
}

/// The taps of pixels one texel apart. Three widenings serve where the pairs would take four.
template <Layout L>
inline TapQuads widenFiveTexels(TexelQuad firstFour, TexelPair fifth) {
  const Quad lower = widenTaps<L>(firstFour);
  if constexpr (L == Layout::interleaved) {
    return {lower, window<1>(lower, uniformQuad(widenTexel(fifth)))};
  } else {
    return {lower, join(secondHalf(lower), widenPair(zipLow(firstFour.high, fifth)))};
  }
}

inline RawHalfBits rawHalfBits(TexelPair halves) {
  return bitCast<RawHalfBits>(zipLow(halves, TexelPair{}));
}

}  // namespace
}  // namespace half_rgba
