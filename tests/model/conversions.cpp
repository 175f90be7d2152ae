/*
 * Turns halves into floats and back by counting steps of a half's spacing, with NaNs, flushing and
 * overflow settled per build or encoder. The reads widen their texels here before any blending.
 * For encoding, a build and layout pick the Encoder, whose rules encode then applies before
 * rounding.
 */
#include <algorithm>
#include <bit>
#include <cmath>

#include "tests/model/model.h"

namespace half_rgba::model {

float widen(uint16_t half, BuildVariant build) {
  const bool negative = half >= 0x8000;
  const int exponent = half >> 10 & 31;
  const uint32_t mantissa = half & 0x3FFU;
  if (exponent == 31 && mantissa != 0) {
    const uint32_t sign = negative && build == BuildVariant::F16C ? 0x80000000 : 0;
    return std::bit_cast<float>(sign | 0x7FC00000 | mantissa << 13);
  }
  const auto steps = static_cast<float>(exponent == 0 ? mantissa : 1024 + mantissa);
  // Exponent 0 shares the spacing of exponent 1, which is 2^-24. For 0x3C00, exponent 15 gives
  // 1024 steps of 2^-10, which is 1.
  const float step = 0x1p-25F * static_cast<float>(1U << std::max(exponent, 1));
  const float magnitude = exponent == 31 ? INFINITY : steps * step;
  return negative ? -magnitude : magnitude;
}

Pixel widen(const Texel& texel, BuildVariant build) {
  return {widen(texel[0], build), widen(texel[1], build), widen(texel[2], build),
          widen(texel[3], build)};
}

Encoder pixelEncoder(BuildVariant build) {
  return build == BuildVariant::F16C ? Encoder::hardware : Encoder::onePixel;
}

Encoder quadEncoder(BuildVariant build, Layout layout) {
  const bool hardware = build == BuildVariant::F16C && layout == Layout::transposed;
  return hardware ? Encoder::hardware : Encoder::fourWide;
}

uint16_t encode(float value, Encoder encoder, const FloatToHalfConstants& constants) {
  const uint16_t sign = std::signbit(value) ? 0x8000 : 0;
  if (std::isnan(value)) {
    if (encoder == Encoder::onePixel) return 0xFFFF;
    if (encoder == Encoder::fourWide) return sign | 0x7FFF;
    return sign | 0x7E00 | (std::bit_cast<uint32_t>(value) >> 13 & 0x1FF);
  }
  double magnitude = std::fabs(value);
  if (encoder == Encoder::fourWide && magnitude < constants.flushThreshold[0]) return sign;
  if (encoder != Encoder::hardware) {
    magnitude = std::min<double>(magnitude, constants.overflowClamp[0]);
  }
  // 65520 is halfway between 65504, the largest finite half, and 65536, and the tie goes to
  // infinity.
  if (magnitude >= 65520) return sign | 0x7C00;
  const int exponent = magnitude < 0x1p-14 ? -14 : std::ilogb(magnitude);
  const auto steps = static_cast<int>(std::nearbyint(std::ldexp(magnitude, 10 - exponent)));
  // A normal value's steps include the implicit 1024, hence 14 and not 15: 1.0 gives 14 * 1024 +
  // 1024 = 0x3C00. Steps rounded up to 2048 carry into the next exponent.
  return sign | ((exponent + 14) * 1024 + steps);
}

}  // namespace half_rgba::model
