// Nearest spans under clamp to border. One that walks a row texel by texel is copied and filled
// rather than sampled.
#pragma once

#include "sample/span/generic_loop.h"

namespace half_rgba {
namespace {

constexpr float unitStep = 1.0F;

/// A NaN passes each of the three comparisons: a NaN dy reads the origin's row.
inline bool isUnitRowSpan(const Span& span) {
  const auto differ = [](float a, float b) { return a < b || a > b; };
  if (differ(span.step[1], 0.0F) || differ(span.step[0], unitStep)) return false;
  const Float4 fraction = span.origin - exactFloor(span.origin);
  const auto boundIndex = static_cast<int32_t>(span.pixelCount - 1);
  if (fraction[0] >= exactAccumulationBound(boundIndex)[0]) return false;
  return span.largestIndex() <= kExactIndexLimit;
}

/// Unnormalized spans into planes add 4 to x itself from quad to quad. That rounds differently
/// from adding the index to the origin, and takes a NaN dx for 1.
template <Sampler S, Layout L>
inline QuadWalk unitRowWalk(const Span& span) {
  QuadWalk walk(span);
  if constexpr (L == Layout::transposed && S.normalizedCoords == Coords::unnormalized) {
    walk.quadIndices += walk.x0;
    walk.x0 = Float4{};
    walk.dx = splat(unitStep);
  }
  return walk;
}

/// Copies consecutive texels for the quads from r on that lie wholly inside the row, and returns
/// how many those were. The texels are counted in integers, however the coordinates round.
template <class Output>
inline int32_t rowCopyRun(const Span& span, const QuadWalk& walk, size_t r, Output out) {
  const Axis columns = oneAxis<0>(*span.desc);
  if (!allLanes((walk.x() >= 0.0F) & (walk.x() < columns.size))) return 0;
  const int32_t column = truncToInt(walk.x())[0];
  const auto quadsLeft = static_cast<int32_t>(span.quadCount() - r);
  const int32_t quadsInRow = (columns.maxIndex[0] + 1 - column) / 4;
  int32_t count = quadsInRow < quadsLeft ? quadsInRow : quadsLeft;
  // The coordinate of the row's last texel may have rounded up and out of the image.
  if (count > 0 && !allLanes(walk.after(count - 1).x() < columns.size)) --count;

  const HalfTexel* source = texelAddress(*span.desc, column, truncToInt(walk.y0)[0]);
  for (const size_t end = r + count; r < end; ++r, source += 4) {
    out.store(r, widenQuad<Output::kLayout>(loadAdjacentQuad(source)));
  }
  return count;
}

/// Border, a quad across the left edge, the copy, a quad across the right edge, border.
template <Sampler S, class Output>
inline void unitRowSpan(const Span& span, Output out) {
  const size_t quadCount = span.quadCount();
  const Axis columns = oneAxis<0>(*span.desc);
  QuadWalk walk = unitRowWalk<S, Output::kLayout>(span);
  size_t r = 0;
  const auto readAcrossEdge = [&] {
    out.store(r++, span.callees.fourWideRead(span.desc, walk.x(), walk.y0));
    walk.advance();
  };

  for (; r < quadCount && !anyLane(walk.x() >= 0.0F); ++r) walk.advance();
  out.fillBorder(0, r);
  if (r < quadCount && !allLanes(walk.x() >= 0.0F)) readAcrossEdge();
  // A normalized step of 1 is the whole width, so no quad of such a span is wholly inside.
  if (S.normalizedCoords == Coords::unnormalized && r < quadCount) {
    const int32_t copied = rowCopyRun(span, walk, r, out);
    r += copied;
    walk = walk.after(copied);
  }
  if (r < quadCount && anyLane(scaledCoord<S>(walk.x(), columns) < columns.size)) readAcrossEdge();
  out.fillBorder(r, quadCount);
}

template <Sampler S, class Output>
inline void nearestBorderSpan(const Span& span, Output out) {
  // The generic loop has the four-wide read inline, and so serves as InlineNearestQuad.
  if (!isUnitRowSpan(span)) return genericSpanLoop<S>(span, out);
  const float y = span.origin[1];
  const bool rowIsInside = y >= 0.0F && y < span.desc->size[1];
  return rowIsInside ? unitRowSpan<S>(span, out) : out.fillBorder(0, span.quadCount());
}

}  // namespace
}  // namespace half_rgba
