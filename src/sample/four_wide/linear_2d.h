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
  const Int4 sameRows = stepsBy(0, y.lowerIndex) & stepsBy(0, y.upperIndex);
  return allLanes(folds(S) ? sameRows & ~isNan(y.tapWeight) : sameRows);
}

/// Blends `blendRow(y.lowerIndex)` with `blendRow(y.upperIndex)`; both are in layout L.
template <Layout L, class BlendRow>
inline Quad blendRows(LinearTaps y, BlendRow blendRow) {
  const Quad top = blendRow(y.lowerIndex);
  if (allLanes(y.centreHit)) return top;
  return lerp(top, blendRow(y.upperIndex), spreadOverChannels<L>(y.tapWeight));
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
                      [](const HalfTexel* run) { return widenQuad<L>(loadAdjacentQuad(run)); });
}

/// Five texels in a row.
inline Quad unitStepRun(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  return blendRuns<Layout::interleaved>(image, x, y, [&](const HalfTexel* run) {
    const Quad lower = widenQuad<Layout::interleaved>(loadAdjacentQuad(run));
    const Quad upper = window<1>(lower, uniformQuad(widenTexel(loadTexel(run + 4))));
    return lerp(lower, upper, broadcastEachLane(x.tapWeight));
  });
}

/// Eight texels in a row.
inline Quad doubleStepRun(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  return blendRuns<Layout::interleaved>(image, x, y, [&](const HalfTexel* run) {
    return blendTapPairs(run, run + 2, run + 4, run + 6, broadcastEachLane(x.tapWeight));
  });
}

/// For pixels whose upper x tap is the texel after the lower one. The result is interleaved.
template <Sampler S>
inline Quad blendAdjacentTaps(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  if (uniformRows<S>(y)) {
    if (allLanes(stepsBy(1, x.lowerIndex))) return unitStepRun(image, x, y);
    if (allLanes(stepsBy(2, x.lowerIndex))) return doubleStepRun(image, x, y);
  }
  return blendRows<Layout::interleaved>(y, [&](Int4 rows) {
    return blendTapPairs(laneRows(image, scalarLanes(rows)), gatherTaps(x));
  });
}

template <Taps T, Layout L>
inline Quad generalGather(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  const GatherTaps columns = gatherTaps(x);
  if (allLanes(x.centreHit)) {
    return blendRows<L>(y, [&](Int4 rows) {
      return gather<T, L>(laneRows(image, scalarLanes(rows)), columns.lowerIndex);
    });
  }
  return blendRows<L>(y, [&](Int4 rows) {
    return gatherAndBlend<T, L>(laneRows(image, scalarLanes(rows)), columns);
  });
}

/// A wrapped column or a NaN x is neither adjacent nor a centre hit, and so reaches no run.
template <Sampler S, Layout L>
inline Quad blendInsideTaps(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  if (allLanes(x.upperIndex == x.lowerIndex + 1))
    return toLayout<L>(blendAdjacentTaps<S>(image, x, y));
  const bool isRowRun = allLanes(x.centreHit & stepsBy(1, x.lowerIndex)) && uniformRows<S>(y);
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
  return blendInsideTaps<kInside, L>(image, insideTaps(u - halfTexelOffset),
                                     insideTaps(v - halfTexelOffset));
}

}  // namespace
}  // namespace half_rgba
