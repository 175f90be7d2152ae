// Float to half, rounding to nearest even. The three conversions differ in the pattern that they
// give a NaN, and in which of the host's two choices they heed:
//
//                         NaN                 overflowClamp   flushThreshold
//   FourWideHalfEncoder   sign, 0x7FFF        yes             yes
//   OnePixelHalfEncoder   0xFFFF              yes             no
//   HardwareHalfEncoder   sign, payload       no              no
#pragma once

#include "builds/quad.h"
#include "half_rgba/constant_blocks.h"
#include "texel/texel.h"

namespace half_rgba {
namespace {

/// Narrows two vectors to words, saturating.
inline TexelPair packSigned(Int4 low, Int4 high) {
  return bitCast<TexelPair>(_mm_packs_epi32(bitCast<__m128i>(low), bitCast<__m128i>(high)));
}

inline Int4 shiftRightLogical(Int4 v, int bits) { return bitCast<Int4>(bitCast<UInt4>(v) >> bits); }

/// What both software encoders stand on. A copy, so that stores to the image do not make a loop
/// load the constants again; the compiler drops the slots that are not used.
class SoftwareEncoder {
 public:
  explicit SoftwareEncoder(const void* floatToHalfConstants)
      : k(*reinterpret_cast<const FloatToHalfConstants*>(
            static_cast<const char*>(floatToHalfConstants) - kConstantBlockAnchor)) {}

 protected:
  FloatToHalfConstants k;
};

/// Encodes eight channels at a time.
struct FourWideHalfEncoder : SoftwareEncoder {
  using SoftwareEncoder::SoftwareEncoder;

  [[nodiscard]] TexelPair encodePair(Float4 first, Float4 second) const {
    const TexelPair signs = packSigned(bitCast<Int4>(first), bitCast<Int4>(second)) &
                            bitCast<TexelPair>(k.halfSignMask);
    // A NaN's magnitude is too large for a word, and saturates to 0x7FFF.
    return packSigned(halfMagnitude(first), halfMagnitude(second)) | signs;
  }

 private:
  [[nodiscard]] Int4 halfMagnitude(Float4 color) const {
    const Float4 magnitude = keepBits(color, ~k.signMask);
    const Float4 v = floatMin(k.overflowClamp, magnitude);  // In this order a NaN passes.
    // Adding and taking away 2^13 times v's power of two rounds off the bits that a half lacks.
    const Int4 exponent = bitCast<Int4>(floatMax(v, k.minNormalHalf)) & k.exponentMask;
    const Float4 rounder = bitCast<Float4>(exponent + k.roundingExponentOffset);
    const Float4 rebiased = ((v + rounder) - rounder) * k.rebiasScale;
    return shiftRightLogical(bitCast<Int4>(rebiased), 13) & ~(magnitude < k.flushThreshold);
  }
};

/// Encodes one colour.
struct OnePixelHalfEncoder : SoftwareEncoder {
  using SoftwareEncoder::SoftwareEncoder;

  [[nodiscard]] TexelPair encodeTexel(Float4 color) const {
    const Float4 magnitude = keepBits(color, ~k.signMask);
    const Float4 v = floatMin(magnitude, k.overflowClamp);
    // The sum of v and this addend has the half's precision, and the half in its low 16 bits.
    const Int4 exponent = bitCast<Int4>(v) & k.exponentMask;
    const Float4 addend = bitCast<Float4>(exponent + k.rebiasAdd + (exponent >> 13));
    const Int4 sum = bitCast<Int4>(v + floatMax(addend, k.denormMagic));
    const Int4 signOrNan = (bitCast<Int4>(color) & k.signMask) | isNan(color);
    const Int4 halves = (bitCast<Int4>(bitCast<UInt4>(sum) << 16) | signOrNan) >> 16;
    return packSigned(halves, halves);
  }
};

// PixelEncoder serves single texels, and QuadEncoder<L> groups of four with colours in layout L.
template <Layout L>
struct QuadEncoder : FourWideHalfEncoder {
  using FourWideHalfEncoder::FourWideHalfEncoder;
};

#ifdef __F16C__

struct HardwareHalfEncoder {
  explicit HardwareHalfEncoder(const void* /*floatToHalfConstants*/) {}

  static TexelPair encodeTexel(Float4 color) {
    return bitCast<TexelPair>(_mm_cvtps_ph(color, _MM_FROUND_TO_NEAREST_INT));
  }
  static TexelPair encodePair(Float4 first, Float4 second) {
    return bitCast<TexelPair>(_mm256_cvtps_ph(join(first, second), _MM_FROUND_TO_NEAREST_INT));
  }
};

using PixelEncoder = HardwareHalfEncoder;

template <>
struct QuadEncoder<Layout::transposed> : HardwareHalfEncoder {
  using HardwareHalfEncoder::HardwareHalfEncoder;
};

#else

using PixelEncoder = OnePixelHalfEncoder;

#endif

template <Layout L>
inline TexelQuad encodeQuad(const QuadEncoder<L>& encoder, Quad colors) {
  const TexelQuad halves = {encoder.encodePair(part<0>(colors), part<1>(colors)),
                            encoder.encodePair(part<2>(colors), part<3>(colors))};
  return L == Layout::transposed ? transpose4x4(halves) : halves;
}

}  // namespace
}  // namespace half_rgba
