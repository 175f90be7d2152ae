// What the spans with whole steps share: taps stepped as integers, the stretches into which an
// axis cuts the span, and the fallback for quads that cross an edge.
//
// The decision lets a span come here only if its taps stay within 2^24 of zero.
#pragma once

#include "sample/single/axis_rules.h"
#include "sample/span/span.h"

namespace half_rgba {
namespace {

inline size_t smaller(size_t a, size_t b) { return a < b ? a : b; }
inline size_t larger(size_t a, size_t b) { return a > b ? a : b; }

/// The taps of a span on one axis. They may lie outside the image.
struct SteppedTaps {
  int64_t first;  ///< The lower tap of pixel 0.
  int64_t step;
  int64_t reach;  ///< From the lower to the upper tap: 0 on texel centres, else 1.
  float weight;   ///< That of the origin, which every pixel takes.

  [[nodiscard]] int64_t ofQuad(size_t r) const {
    return first + 4 * step * static_cast<int64_t>(r);
  }
};

struct IntegralStepSpan {
  SteppedTaps x;
  SteppedTaps y;
};

inline IntegralStepSpan integralStepSpan(const Span& span) {
  const LinearTaps origin = unboundedTaps(tapCoord(span.origin));
  const Int4 step = truncToInt(span.step);
  const auto axis = [&](int k) {
    return SteppedTaps{origin.lowerIndex[k] + int64_t{step[k]} * span.firstIndex, step[k],
                       origin.centreHit[k] != 0 ? 0 : 1, origin.tapWeight[k]};
  };
  return {axis(0), axis(1)};
}

/// The first quads at which the span, on one axis, has
struct Stretches {
  size_t reached;  ///< some tap past the edge by which it comes in,
  size_t entered;  ///< every tap past that edge,
  size_t leaving;  ///< some tap past the other edge,
  size_t left;     ///< every tap past the other edge.
};

/// The first r at which start + stride * r is not negative, or quadCount. stride is 0 or more.
inline size_t firstNotNegative(int64_t start, int64_t stride, size_t quadCount) {
  if (start >= 0) return 0;
  if (start + stride * static_cast<int64_t>(quadCount) <= 0) return quadCount;
  return static_cast<uint32_t>(stride - 1 - start) / static_cast<uint32_t>(stride);
}

inline Stretches stretches(const SteppedTaps& taps, int32_t maxIndex, size_t quadCount) {
  // A descending span is measured from the far side of the image, where it ascends.
  const bool ascending = taps.step >= 0;
  const int64_t step = ascending ? taps.step : -taps.step;
  const int64_t rear = ascending ? taps.first : maxIndex - (taps.first + taps.reach);
  const int64_t front = rear + 3 * step + taps.reach;
  // Most spans stay inside from their first quad to their last, and need no division.
  const int64_t lastFront = front + 4 * step * (static_cast<int64_t>(quadCount) - 1);
  if (rear >= 0 && lastFront <= maxIndex) return {0, 0, quadCount, quadCount};
  const auto firstFrom = [&](int64_t start) {
    return firstNotNegative(start, 4 * step, quadCount);
  };
  return {firstFrom(front), firstFrom(rear), firstFrom(front - maxIndex - 1),
          firstFrom(rear - maxIndex - 1)};
}

/// Hands quads to the four-wide read, at their own float coordinates.
template <class Output>
inline void quadFallback(const Span& span, size_t begin, size_t end, Output out) {
  for (size_t r = begin; r < end; ++r) {
    const QuadWalk quad(span, r);
    out.store(r, span.callees.fourWideRead(span.desc, quad.x(), quad.y()));
  }
}

}  // namespace
}  // namespace half_rgba
