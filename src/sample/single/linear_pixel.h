// One pixel under linear filtering. A centre hit on an axis costs neither loads nor a blend.
#pragma once

#include "sample/single/image_kind.h"
#include "texel/widen.h"

namespace half_rgba {
namespace {

/// How the upper tap of an axis is reached.
enum class Fetch {
  adjacent,  ///< It is the next texel, row or slice.
  wrapping,  ///< It may be any texel of the image.
  guarded,   ///< It is the next one, but either tap may lie outside.
};

/// What the blend of one pixel needs to know. Bit k of the masks belongs to axis k.
struct PixelTaps {
  const HalfTexel* texels;
  ByteOffset wrapStep[3];  ///< From the lower to the upper tap of each axis.
  Float4 tapWeight;
  int centreHits;
  int lowerOutside;
  int upperOutside;
};

/// Blends the taps of axes 0 to kAxis, x first, starting at the texel of all their lower taps.
/// A row or slice outside the image is the border colour without any blend of its own.
template <Fetch F, int kAxis>
inline Float4 trilinearBlend(const PixelTaps& taps, ByteOffset corner) {
  if constexpr (kAxis < 0) {
    return widenTexel(loadTexel(offsetBy(taps.texels, corner)));
  } else {
    constexpr int kBit = 1 << kAxis;
    const auto side = [&](int outside, ByteOffset offset) {
      if (F == Fetch::guarded && (outside & kBit) != 0) return borderColor;
      return trilinearBlend<F, kAxis - 1>(taps, offset);
    };
    const bool centreHit = (taps.centreHits & kBit) != 0;
    const Float4 weight = broadcastLane<kAxis>(taps.tapWeight);
    if (kAxis == 0 && F != Fetch::guarded && !centreHit) {
      const HalfTexel* left = offsetBy(taps.texels, corner);
      const Float8 pair =
          widenPair(F == Fetch::adjacent ? loadAdjacentPair(left)
                                         : loadTexels(left, offsetBy(left, taps.wrapStep[0])));
      return lerp(part<0>(pair), part<1>(pair), weight);
    }
    const Float4 lower = side(taps.lowerOutside, corner);
    if (centreHit) return lower;
    return lerp(lower, side(taps.upperOutside, corner + taps.wrapStep[kAxis]), weight);
  }
}

template <Sampler S, ImageKind K>
inline PixelTaps pixelTaps(const ImageDescriptor& image, LinearTaps taps) {
  const Int4 distance = folds(S) ? taps.upperIndex - taps.lowerIndex : splat(1);
  int centreHits = laneBits(taps.centreHit);
  // A 2D read whose x wraps always blends along y, if need be a row with itself.
  if constexpr (S.addressMode == AddressMode::clamp_repeat && K.axisCount == 2 && !K.isArray) {
    if (distance[0] < 0) centreHits = 0;
  }
  return {.texels = image.texels,
          .wrapStep = {distance[0] * kTexelBytes, distance[1] * image.rowPitch,
                       distance[2] * image.slicePitch},
          .tapWeight = taps.tapWeight,
          .centreHits = centreHits,
          .lowerOutside = laneBits(taps.lowerIndex),
          .upperOutside = laneBits(taps.upperIndex)};
}

template <Sampler S, ImageKind K>
inline Float4 linearPixel(const ImageDescriptor& image, Float4 coord) {
  constexpr int kLastAxis = K.axisCount - 1;
  const LinearTaps taps = linearTaps<S>(coord, allAxes(image));
  const ByteOffset corner = pixelOffset<K>(image, taps.lowerIndex, coord);
  const PixelTaps pixel = pixelTaps<S, K>(image, taps);
  if (isBorder(S) && axisBits<K>(eitherTapOutside(taps)) != 0) {
    // Only a 1D read leaves out the blend of two outside taps, which a NaN weight would make NaN.
    if (K.axisCount == 1 && axisBits<K>(bothTapsOutside(taps)) != 0) return borderColor;
    return trilinearBlend<Fetch::guarded, kLastAxis>(pixel, corner);
  }
  constexpr Fetch kFetch = folds(S) ? Fetch::wrapping : Fetch::adjacent;
  return trilinearBlend<kFetch, kLastAxis>(pixel, corner);
}

}  // namespace
}  // namespace half_rgba
