// The four-wide reads of 3D images. They take no shortcut, and that shows: all seven blends of a
// trilinear read run even on a texel centre, so it never gives -0, and gives NaN for an infinity.
#pragma once

#include "sample/four_wide/gather.h"

namespace half_rgba {
namespace {

template <Sampler S, Layout L>
inline Quad nearestQuad3d(const ImageDescriptor& image, Float4 x, Float4 y, Float4 z) {
  const LaneRows rows = laneRows(image, nearestIndex<S>(y, oneAxis<1>(image)))
                            .plus(nearestIndex<S>(z, oneAxis<2>(image)), image.slicePitch);
  return gather<tapsOf(S), L>(rows, nearestIndex<S>(x, oneAxis<0>(image)));
}

/// Fetches the eight corners of each pixel and blends them along x, then y, then z.
template <Taps T, Layout L>
inline Quad cornerGather(const ImageDescriptor& image, LinearTaps x, LinearTaps y, LinearTaps z) {
  const auto blendRow = [&](Int4 rows, Int4 slices) {
    const LaneRows starts = laneRows(image, rows).plus(slices, image.slicePitch);
    return lerp(gatherTaps<T, L>(starts, x), spreadOverChannels<L>(x.tapWeight));
  };
  const auto blendSlice = [&](Int4 slices) {
    return lerp(blendRow(y.lowerIndex, slices), blendRow(y.upperIndex, slices),
                spreadOverChannels<L>(y.tapWeight));
  };
  return lerp(blendSlice(z.lowerIndex), blendSlice(z.upperIndex),
              spreadOverChannels<L>(z.tapWeight));
}

template <Sampler S, Layout L>
inline Quad readFour3d(const ImageDescriptor* desc, Float4 x, Float4 y, Float4 z) {
  if constexpr (S.filterMode == FilterMode::linear) {
    return cornerGather<tapsOf(S), L>(*desc, linearTaps<S>(x, oneAxis<0>(*desc)),
                                      linearTaps<S>(y, oneAxis<1>(*desc)),
                                      linearTaps<S>(z, oneAxis<2>(*desc)));
  } else {
    return nearestQuad3d<S, L>(*desc, x, y, z);
  }
}

}  // namespace
}  // namespace half_rgba
