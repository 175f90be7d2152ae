// The linear span that moves by whole texels and changes rows: straight up or down, or diagonally.
// Whatever the signs of its steps, the quads that lie inside on both axes are one interval.
#pragma once

#include "sample/span/step_loops.h"

namespace half_rgba {
namespace {

template <class Output>
inline void insideRun(const ImageDescriptor& image, const IntegralStepSpan& taps, size_t begin,
                      size_t end, Output out) {
  const auto& [x, y] = taps;
  const HalfTexel* const top = texelAddress(image, x.ofQuad(begin), y.ofQuad(begin));
  const ByteOffset stride = texelOffset(image, x.step, y.step);
  stepLoop<kAnyStep>({.begin = begin,
                      .end = end,
                      .top = {top, stride},
                      .bottom = {offsetBy(top, y.reach * image.rowPitch), stride},
                      .blendsX = x.reach != 0,
                      .blendsY = y.reach != 0,
                      .fx = x.weight,
                      .fy = y.weight},
                     out);
}

/// Under clamp to border, the quad from which on the span is filled. A quad whose integer taps have
/// only just left may still touch the image at its float coordinates, where origin - 0.5 was
/// rounded. Unless it has left on both axes it is sampled; leftwards, only if it ends the run.
inline size_t trailingBorder(Stretches x, Stretches y, bool leftwards, size_t runEnd) {
  const size_t lastSampled = leftwards ? runEnd : smaller(x.left, y.left);
  return smaller(lastSampled + 1, larger(x.left, y.left));
}

template <Sampler S, class Output>
[[gnu::noinline]] void crossRowSpan(const Span& span, Output out) {
  const ImageDescriptor& image = *span.desc;
  const size_t quadCount = span.quadCount();
  const IntegralStepSpan taps = integralStepSpan(span);
  const Stretches x = stretches(taps.x, image.maxIndex[0], quadCount);
  const Stretches y = stretches(taps.y, image.maxIndex[1], quadCount);
  const size_t runBegin = larger(x.entered, y.entered);
  const size_t runEnd = larger(runBegin, smaller(x.leaving, y.leaving));
  const size_t begin = isBorder(S) ? larger(x.reached, y.reached) : 0;
  const size_t end =
      isBorder(S) ? larger(begin, trailingBorder(x, y, taps.x.step < 0, runEnd)) : quadCount;

  out.fillBorder(0, begin);
  quadFallback(span, begin, smaller(runBegin, end), out);
  if (runBegin < runEnd) insideRun(image, taps, runBegin, runEnd, out);
  quadFallback(span, runEnd, end, out);
  out.fillBorder(end, quadCount);
}

}  // namespace
}  // namespace half_rgba
