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

/// Five texels in a row. They lie pixel after pixel, so it is cheapest to transpose last.
template <Layout L>
inline Quad unitStepRun(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  constexpr Layout kWork = Layout::interleaved;
  const Quad weight = spreadOverChannels<kWork>(x.tapWeight);
  return toLayout<L>(blendRuns<kWork>(image, x, y, [&](const HalfTexel* run) {
    const Quad upper = widenQuad<kWork>(loadAdjacentQuad(run + 1));
    return lerp(shiftIn(widenTexel(loadTexel(run)), upper), upper, weight);
  }));
}

/// Eight texels in a row.
template <Layout L>
inline Quad doubleStepRun(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  const Quad weight = spreadOverChannels<L>(x.tapWeight);
  return blendRuns<L>(image, x, y, [&](const HalfTexel* run) {
    return lerp(loadTapPairs<L>(run, run + 2, run + 4, run + 6), weight);
  });
}

template <Taps T, Layout L>
inline Quad generalGather(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  const Quad weight = spreadOverChannels<L>(x.tapWeight);
  if (T == Taps::inside && areAdjacent(x)) {
    return blendRows<L>(y, [&](Int4 rows) {
      return lerp(gatherTapPairs<L>(laneRows(image, rows), x.lowerIndex), weight);
    });
  }
  if (allLanes(x.centreHit)) {
    return blendRows<L>(
        y, [&](Int4 rows) { return gather<T, L>(laneRows(image, rows), x.lowerIndex); });
  }
  return blendRows<L>(
      y, [&](Int4 rows) { return lerp(gatherTaps<T, L>(laneRows(image, rows), x), weight); });
}

template <Sampler S, Layout L>
inline Quad linearQuad2d(const ImageDescriptor& image, Float4 xCoords, Float4 yCoords) {
  const LinearTaps x = linearTaps<S>(xCoords, oneAxis<0>(image));
  const LinearTaps y = linearTaps<S>(yCoords, oneAxis<1>(image));
  if (isBorder(S) && anyLane(eitherTapOutside(x) | eitherTapOutside(y))) {
    return generalGather<Taps::marked, L>(image, x, y);
  }
  // A wrapped column or a NaN x is neither adjacent nor a centre hit, and so reaches no run.
  if (uniformRows<S>(y)) {
    if (allLanes(stepsBy(1, x.lowerIndex))) {
      if (areAdjacent(x)) return unitStepRun<L>(image, x, y);
      if (allLanes(x.centreHit)) return rowRun<L>(image, x, y);
    } else if (allLanes(stepsBy(2, x.lowerIndex)) && areAdjacent(x)) {
      return doubleStepRun<L>(image, x, y);
    }
  }
  return generalGather<Taps::inside, L>(image, x, y);
}

}  // namespace
}  // namespace half_rgba
