// The linear span that moves along one pair of rows inside the image, by any step.
#pragma once

#include "sample/four_wide/gather.h"
#include "sample/span/span.h"
#include "sample/span/tap_block.h"

namespace half_rgba {
namespace {

inline bool staysInOneRowPair(const Span& span) {
  return span.step[1] == 0.0F && reachesOutside(span.origin, allAxes(*span.desc))[1] >= 0;
}

/// Whether a quad of four centre hits on x goes unblended. It shows in -0 and in infinities.
template <Sampler S, Layout L>
inline bool skipsCentredQuads(bool ascending, bool twoRows) {
  return ascending && (!isBorder(S) || (twoRows && L == Layout::interleaved));
}

/// Blends quads from r on while their taps are inside the row, and returns the first other one.
/// `y` holds the taps of the span's row pair.
template <bool kTwoRows, class Output>
inline size_t blendInsideRowPair(const Span& span, const LinearTaps& y, QuadWalk& walk, size_t r,
                                 bool skipsCentred, Output out) {
  constexpr Layout L = Output::kLayout;
  const Axis columns = oneAxis<0>(*span.desc);
  const LaneRows top = sharedRow(texelAddress(*span.desc, 0, y.lowerIndex[0]));
  const LaneRows bottom = sharedRow(texelAddress(*span.desc, 0, y.upperIndex[0]));
  const auto blendRowPair = [&, fy = uniformQuad(y.tapWeight)](auto blendRow) {
    return toLayout<L>(kTwoRows ? lerp(blendRow(top), blendRow(bottom), fy) : blendRow(top));
  };
  struct ColumnTaps : GatherTaps {
    bool blends;
  };
  for (const size_t quadCount = span.quadCount();;) {
    const TapBlock<ColumnTaps> block(quadCount - r, [&](ColumnTaps& taps) {
      if (anyLane(reachesOutside(walk.x(), columns))) return false;
      const LinearTaps x = insideTaps(tapCoord(walk.x()));
      taps = {gatherTaps(x), !(skipsCentred & allLanes(x.centreHit))};
      walk.advance();
      return true;
    });
    r = block.store(r, out, [&](const ColumnTaps& x) {
      if (x.blends)
        return blendRowPair(
            [&](const LaneRows& row) { return gatherAndBlend<Taps::inside, L>(row, x); });
      return blendRowPair(
          [&](const LaneRows& row) { return widenTaps<L>(laneGather(row, x.lowerIndex)); });
    });
    if (!block.isFull()) return r;
  }
}

/// The quads before and after those inside the row go to the four-wide read. Under clamp to border
/// they are filled until the span comes near the image, and again once it has been inside and left.
template <Sampler S, class Output>
[[gnu::noinline]] void fixedRowPairSpan(const Span& span, Output out) {
  const size_t quadCount = span.quadCount();
  const Axis columns = oneAxis<0>(*span.desc);
  const bool ascending = span.step[0] >= 0.0F;
  QuadWalk walk(span);
  size_t r = 0;
  const auto isWhollyOutside = [&](bool onTheLeft) {
    return isBorder(S) &&
           allLanes(onTheLeft ? whollyBefore(walk.x()) : whollyBeyond(walk.x(), columns));
  };
  const auto fallBack = [&] {
    out.store(r++, span.callees.fourWideRead(span.desc, walk.x(), walk.y0));
    walk.advance();
  };

  for (; r < quadCount && isWhollyOutside(ascending); ++r) walk.advance();
  out.fillBorder(0, r);
  while (r < quadCount && anyLane(reachesOutside(walk.x(), columns))) fallBack();
  const LinearTaps y = insideTaps(tapCoord(walk.y0));
  const bool twoRows = !allLanes(y.centreHit);
  const bool skipsCentred = skipsCentredQuads<S, Output::kLayout>(ascending, twoRows);
  r = twoRows ? blendInsideRowPair<true>(span, y, walk, r, skipsCentred, out)
              : blendInsideRowPair<false>(span, y, walk, r, skipsCentred, out);
  while (r < quadCount && !isWhollyOutside(!ascending)) fallBack();
  out.fillBorder(r, quadCount);
}

}  // namespace
}  // namespace half_rgba
