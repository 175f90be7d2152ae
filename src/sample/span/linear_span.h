// The decision that picks a path for an unnormalized linear span under clamp to edge or to border.
#pragma once

#include "sample/span/cross_row_span.h"
#include "sample/span/fixed_row_pair.h"
#include "sample/span/inline_bilinear.h"
#include "sample/span/rejection.h"
#include "sample/span/row_span.h"
#include "sample/span/zero_step.h"

namespace half_rgba {
namespace {

constexpr bool hasSpanFastPath(Sampler sampler) {
  return sampler.normalizedCoords == Coords::unnormalized &&
         sampler.filterMode == FilterMode::linear &&
         (isBorder(sampler) || sampler.addressMode == AddressMode::clamp_edge);
}

/// Under clamp to edge a larger origin, or a NaN, is taken to be this.
constexpr float originLimit = 0x1p30F;

/// The axes on which the span's taps can be stepped as integers, with the weights of the origin.
struct IntegralStepMask {
  bool x;
  bool y;
};

inline IntegralStepMask integralStepMask(const Span& span) {
  const Int4 wholeStep = intToFloat(truncToInt(span.step)) == span.step;
  const Float4 t = tapCoord(span.origin);
  const Int4 accumulatesExactly = t - laneFloor(t) < exactAccumulationBound(span.lastIndex());
  // Farther out, origin - 0.5 would lose the half texel, and then the integer taps would wrap.
  constexpr float kReach = 0x1p23F;
  const Float4 travel = laneAbs(span.step) * static_cast<float>(span.largestIndex());
  const Int4 withinReach = (laneAbs(span.origin) < kReach) & (travel < kReach);
  const int bits = laneBits(wholeStep & accumulatesExactly & withinReach);
  return {(bits & 1) != 0, (bits & 2) != 0};
}

template <Sampler S, class Output>
inline void spanFastPath(Span span, Output out) {
  if constexpr (isBorder(S)) {
    if (wholeSpanRejection(span)) return out.fillBorder(0, span.quadCount());
  } else {
    span.origin = floatMin(span.origin, splat(originLimit));
  }
  const IntegralStepMask integral = integralStepMask(span);
  if (!integral.y) return inlineBilinearQuads<S>(span, out);
  if (!integral.x) {
    return staysInOneRowPair(span) ? fixedRowPairSpan<S>(span, out)
                                   : inlineBilinearQuads<S>(span, out);
  }
  if (span.step[1] != 0.0F) return crossRowSpan<S>(span, out);
  return span.step[0] == 0.0F ? zeroStepSpan(span, out) : rowSpan<S>(span, out);
}

}  // namespace
}  // namespace half_rgba
