// The four-wide reads of 3D images. They take no shortcut, and that shows: all seven blends of a
// trilinear read run even on a texel centre, so it never gives -0, and gives NaN for an infinity.
#pragma once

#include "sample/four_wide/gather.h"

namespace half_rgba {
namespace {

template <Sampler S, Layout L>
inline Quad nearestQuad3d(const ImageDescriptor& image, Float4 x, Float4 y, Float4 z) {
  const ScalarLanes columns = scalarLanes(nearestIndex<S>(x, oneAxis<0>(image)));
  const ScalarLanes rows = scalarLanes(nearestIndex<S>(y, oneAxis<1>(image)));
  const ScalarLanes slices = scalarLanes(nearestIndex<S>(z, oneAxis<2>(image)));
  return widenQuad<L>(
      gather<tapsOf(S)>(laneRows(image, rows).plus(slices, image.slicePitch), columns));
}

/// Fetches the eight corners of each pixel and blends them along x, then y, then z.
template <Taps T, Layout L>
inline Quad cornerGather(const ImageDescriptor& image, const GatherTaps& x, const GatherTaps& y,
                         const GatherTaps& z) {
  const auto blendSlice = [&](const ScalarLanes& slices) {
    const auto blendRow = [&](const ScalarLanes& rows) {
      return gatherAndBlend<T, L>(laneRows(image, rows).plus(slices, image.slicePitch), x);
    };
    return lerp(blendRow(y.lowerIndex), blendRow(y.upperIndex), spreadOverChannels<L>(y.tapWeight));
  };
  return toLayout<L>(
      lerp(blendSlice(z.lowerIndex), blendSlice(z.upperIndex), spreadOverChannels<L>(z.tapWeight)));
}

template <Sampler S, Layout L>
inline Quad readFour3d(const ImageDescriptor* desc, Float4 x, Float4 y, Float4 z) {
  if constexpr (S.filterMode == FilterMode::linear) {
    return cornerGather<tapsOf(S), L>(*desc, gatherTaps(linearTaps<S>(x, oneAxis<0>(*desc))),
                                      gatherTaps(linearTaps<S>(y, oneAxis<1>(*desc))),
                                      gatherTaps(linearTaps<S>(z, oneAxis<2>(*desc))));
  } else {
    return nearestQuad3d<S, L>(*desc, x, y, z);
  }
}

}  // namespace
}  // namespace half_rgba
