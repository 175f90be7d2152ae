// The linear span that may go anywhere. Unlike the four-wide read it looks for no runs and no
// centre hits: all three blends run for every pixel.
#pragma once

#include "sample/four_wide/gather.h"
#include "sample/span/span.h"

namespace half_rgba {
namespace {

template <Taps T, Layout L>
inline Quad inlineBilinearQuad(const ImageDescriptor& image, LinearTaps x, LinearTaps y) {
  const Quad xWeight = spreadOverChannels<L>(x.tapWeight);
  const Quad yWeight = spreadOverChannels<L>(y.tapWeight);
  const LaneRows top = laneRows(image, y.lowerIndex);
  const LaneRows bottom = laneRows(image, y.upperIndex);
  if (T == Taps::inside && areAdjacent(x)) {
    return lerp(lerp(gatherTapPairs<L>(top, x.lowerIndex), xWeight),
                lerp(gatherTapPairs<L>(bottom, x.lowerIndex), xWeight), yWeight);
  }
  return lerp(lerp(gatherTaps<T, L>(top, x), xWeight), lerp(gatherTaps<T, L>(bottom, x), xWeight),
              yWeight);
}

/// Under clamp to border, blank quads are filled before the span reaches the image and after it
/// has been inside. Any other blank quad is blended, which gives NaN at an infinite coordinate.
template <Sampler S, class Output>
[[gnu::noinline]] void inlineBilinearQuads(const Span& span, Output out) {
  constexpr Layout L = Output::kLayout;
  const ImageDescriptor image = *span.desc;
  const size_t quadCount = span.quadCount();
  QuadWalk walk(span);
  const auto xTaps = [&] { return linearTaps<S>(walk.x(), oneAxis<0>(image)); };
  const auto yTaps = [&] { return linearTaps<S>(walk.y(), oneAxis<1>(image)); };
  const auto isBlank = [&] {
    return isBorder(S) && allLanes(bothTapsOutside(xTaps()) | bothTapsOutside(yTaps()));
  };

  size_t r = 0;
  for (; r < quadCount && isBlank(); ++r) walk.advance();
  out.fillBorder(0, r);
  for (bool wasInside = false; r < quadCount; ++r, walk.advance()) {
    const LinearTaps x = xTaps(), y = yTaps();
    if (!isBorder(S) || !anyLane(eitherTapOutside(x) | eitherTapOutside(y))) {
      out.store(r, inlineBilinearQuad<Taps::inside, L>(image, x, y));
      wasInside = true;
    } else if (wasInside && isBlank()) {
      return out.fillBorder(r, quadCount);
    } else {
      out.store(r, inlineBilinearQuad<Taps::marked, L>(image, x, y));
    }
  }
}

}  // namespace
}  // namespace half_rgba
