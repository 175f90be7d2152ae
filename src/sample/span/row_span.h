// The linear span that moves along one pair of rows by a whole number of texels.
#pragma once

#include "sample/four_wide/linear_2d.h"
#include "sample/span/step_loops.h"

namespace half_rgba {
namespace {

/// Integer taps under the sampler's address mode: clamped, or marked where they are outside.
template <Sampler S>
inline LinearTaps addressedTaps(Int4 lower, const SteppedTaps& taps, Axis axis) {
  const Int4 lowerIndex = nearestIndex<S>(lower, axis);
  const Int4 upperIndex = nearestIndex<S>(lower + static_cast<int32_t>(taps.reach), axis);
  return {lowerIndex, upperIndex, splat(taps.weight), lowerIndex == upperIndex};
}

template <class Output>
inline void middleRun(const ImageDescriptor& image, const SteppedTaps& x, LinearTaps y,
                      size_t begin, size_t end, Output out) {
  // A row outside the image is a cursor that stands still on the border colour.
  const auto cursor = [&](int32_t row) {
    return row < 0 ? TapCursor{kBorderTexels, 0}
                   : TapCursor{texelAddress(image, x.ofQuad(begin), row), x.step * kTexelBytes};
  };
  const StepRun run = {.begin = begin,
                       .end = end,
                       .top = cursor(y.lowerIndex[0]),
                       .bottom = cursor(y.upperIndex[0]),
                       .blendsX = x.reach != 0,
                       .blendsY = y.centreHit[0] == 0,
                       .fx = x.weight,
                       .fy = y.tapWeight[0]};
  switch (anyLane(eitherTapOutside(y)) ? kAnyStep : x.step) {
    case 1: return stepLoop<1>(run, out);
    case -1: return stepLoop<-1>(run, out);
    case 2: return stepLoop<2>(run, out);
    case -2: return stepLoop<-2>(run, out);
    default: return stepLoop<kAnyStep>(run, out);
  }
}

/// Into planes, a blended run at a unit step also takes the quad after it if only that quad's last
/// tap is outside. The quad then has the origin's weight and not those of its own coordinates.
/// Leftwards that needs a run of whole pairs of quads; under clamp to border, an upper row inside.
inline bool takesOneMoreQuad(const SteppedTaps& x, LinearTaps y, int32_t maxIndex, size_t begin,
                             size_t end) {
  if (x.reach == 0 || y.upperIndex[0] < 0) return false;
  if (x.step == 1) return x.ofQuad(end) + 3 == maxIndex;
  return x.step == -1 && x.ofQuad(end) == 2 && (end - begin) % 2 == 0;
}

template <Sampler S, Layout L>
[[gnu::noinline]] Quad oneMoreQuad(const ImageDescriptor& image, const SteppedTaps& x, LinearTaps y,
                                   size_t r) {
  const Int4 lower = static_cast<int32_t>(x.ofQuad(r)) + static_cast<int32_t>(x.step) * laneIndices;
  return generalGather<tapsOf(S), L>(image, addressedTaps<S>(lower, x, oneAxis<0>(image)), y);
}

/// Quads wholly beyond one edge have one colour: the border's, or that of their first pixel.
template <Sampler S, class Output>
inline void edgeRunFill(const Span& span, size_t begin, size_t end, Output out) {
  if (begin == end) return;
  if constexpr (isBorder(S)) {
    out.fillBorder(begin, end);
  } else {
    const Float4 firstPixel = span.coordAt(span.indexOf(4 * begin));
    out.fill(begin, end, span.callees.onePixelRead(span.desc, firstPixel));
  }
}

/// A fill, a quad across one edge, the middle run, a quad across the other edge, a fill.
template <Sampler S, class Output>
[[gnu::noinline]] void rowSpan(const Span& span, Output out) {
  const ImageDescriptor& image = *span.desc;
  const size_t quadCount = span.quadCount();
  const IntegralStepSpan taps = integralStepSpan(span);
  const LinearTaps y =
      addressedTaps<S>(splat(static_cast<int32_t>(taps.y.first)), taps.y, oneAxis<1>(image));
  const Stretches at = stretches(taps.x, image.maxIndex[0], quadCount);

  edgeRunFill<S>(span, 0, at.reached, out);
  quadFallback(span, at.reached, at.entered, out);
  size_t r = at.entered;
  if (r < at.leaving) {
    middleRun(image, taps.x, y, r, at.leaving, out);
    r = at.leaving;
    if (Output::kLayout == Layout::transposed && r < quadCount &&
        takesOneMoreQuad(taps.x, y, image.maxIndex[0], at.entered, r)) {
      out.store(r, oneMoreQuad<S, Output::kLayout>(image, taps.x, y, r));
      ++r;
    }
  }
  quadFallback(span, r, at.left, out);
  edgeRunFill<S>(span, at.left, quadCount, out);
}

}  // namespace
}  // namespace half_rgba
