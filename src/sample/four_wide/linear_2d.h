// Four bilinear pixels of a 2D image. All paths give the same bits, and all skip the blend of an
// axis only when every lane is a centre hit on it; otherwise such a lane is blended with itself.
//
// A run loads exactly the texels that the lanes' taps name, so it is as safe as they are.
#pragma once

#include "sample/four_wide/gather.h"

namespace half_rgba {
namespace {

/// Whether lane k is lane 0 plus k times `step`.
inline Int4 stepsBy(int32_t step, Int4 index) {
  return index - laneIndices * step == broadcastLane<0>(index);
}

/// Whether all four pixels read one pair of rows. A lane with a NaN weight goes to a gather.
template <Sampler S>
inline bool uniformRows(LinearTaps y) {
  if (folds(S) && anyLane(isNan(y.tapWeight))) return false;
  return allLanes(stepsBy(0, y.lowerIndex), stepsBy(0, y.upperIndex));
}

/// Blends `blendRow(y.lowerIndex)` with `blendRow(y.upperIndex)`, which are in the blend order of
/// layout L. The result is in that layout.
template <Layout L, class BlendRow>
inline Quad blendRows(LinearTaps y, BlendRow blendRow) {
  const Quad top = blendRow(y.lowerIndex);
  if (allLanes(y.centreHit)) return toLayout<L>(top);
  return toLayout<L>(lerp(top, blendRow(y.upperIndex), spreadOverChannels<L>(y.tapWeight)));
}

/// The same for a run: `blendRun` gets lane 0's lower tap. The second row need not be the next one
/// in memory, so runs also serve rows that wrap.
template <Layout L, class BlendRun>
inline Quad blendRuns(const ImageDescriptor& image, LinearTaps x, LinearTaps y, BlendRun blendRun) {
  return blendRows<L>(
      y, [&](Int4 rows) { return blendRun(texelAddress(image, x.lowerIndex[0], rows[0])); });
}

/// Four texels in a row, each a centre hit on x.
template <Layout L>
inline Quad rowRun(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  return blendRuns<L>(image, x, y,
                      [](const HalfTexel* run) { return widenTaps<L>(loadAdjacentQuad(run)); });
}

/// Five texels in a row.
template <Layout L>
inline Quad unitStepRun(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  return blendRuns<L>(image, x, y, [&](const HalfTexel* run) {
    const TapQuads taps = widenFiveTexels<L>(loadAdjacentQuad(run), loadTexel(run + 4));
    return lerp(taps.lower, taps.upper, spreadOverChannels<L>(x.tapWeight));
  });
}

/// Eight texels in a row.
template <Layout L>
inline Quad doubleStepRun(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  return blendRuns<L>(image, x, y, [&](const HalfTexel* run) {
    return blendTapPairs<L>(run, run + 2, run + 4, run + 6, spreadOverChannels<L>(x.tapWeight));
  });
}

/// For pixels whose upper x tap is the texel after the lower one.
template <Sampler S, Layout L>
inline Quad blendAdjacentTaps(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  if (uniformRows<S>(y)) {
    if (allLanes(stepsBy(1, x.lowerIndex))) return unitStepRun<L>(image, x, y);
    if (allLanes(stepsBy(2, x.lowerIndex))) return doubleStepRun<L>(image, x, y);
  }
  return blendRows<L>(y, [&](Int4 rows) {
    return blendTapPairs<L>(laneRows(image, scalarLanes(rows)), gatherTaps(x));
  });
}

template <Taps T, Layout L>
inline Quad generalGather(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  const GatherTaps columns = gatherTaps(x);
  if (allLanes(x.centreHit)) {
    return blendRows<L>(y, [&](Int4 rows) {
      return widenTaps<L>(gather<T>(laneRows(image, scalarLanes(rows)), columns.lowerIndex));
    });
  }
  return blendRows<L>(y, [&](Int4 rows) {
    return gatherAndBlend<T, L>(laneRows(image, scalarLanes(rows)), columns);
  });
}

/// A wrapped column or a NaN x is neither adjacent nor a centre hit, and so reaches no run.
template <Sampler S, Layout L>
inline Quad blendInsideTaps(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  if (allLanes(x.upperIndex == x.lowerIndex + 1)) return blendAdjacentTaps<S, L>(image, x, y);
  const bool isRowRun = allLanes(x.centreHit, stepsBy(1, x.lowerIndex)) && uniformRows<S>(y);
  return isRowRun ? rowRun<L>(image, x, y) : generalGather<Taps::inside, L>(image, x, y);
}

/// For quads of which the address mode has some tap to change.
template <Sampler S, Layout L>
[[gnu::noinline]] Quad linearQuadAtEdge(const ImageDescriptor& image, Float4 u, Float4 v) {
  const LinearTaps x = tapsInTexels<S>(u, oneAxis<0>(image));
  const LinearTaps y = tapsInTexels<S>(v, oneAxis<1>(image));
  if constexpr (isBorder(S)) return generalGather<Taps::marked, L>(image, x, y);
  return blendInsideTaps<S, L>(image, x, y);
}

/// Most quads touch no edge. Their taps are the same under every address mode, and cheaper to find.
template <Sampler S, Layout L>
inline Quad linearQuad2d(const ImageDescriptor& image, Float4 x, Float4 y) {
  const Axis columns = oneAxis<0>(image), rows = oneAxis<1>(image);
  const Float4 u = scaledCoord<S>(x, columns), v = scaledCoord<S>(y, rows);
  if (anyLane(reachesOutside(u, columns) | reachesOutside(v, rows))) {
    return linearQuadAtEdge<S, L>(image, u, v);
  }
  constexpr Sampler kInside = {Coords::unnormalized, FilterMode::linear, AddressMode::clamp_none};
  return blendInsideTaps<kInside, L>(image, insideTaps(tapCoord(u)), insideTaps(tapCoord(v)));
}

}  // namespace
}  // namespace half_rgba
