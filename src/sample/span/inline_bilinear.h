// The linear span that may go anywhere. Unlike the four-wide read it looks for no runs and skips
// no blend: all three run for every pixel.
#pragma once

#include "sample/four_wide/gather.h"
#include "sample/span/span.h"
#include "sample/span/tap_block.h"

namespace half_rgba {
namespace {

struct BilinearTaps {
  GatherTaps x, y;
};

template <Taps T, Layout L>
inline Quad inlineBilinearQuad(const ImageDescriptor& image, const BilinearTaps& taps) {
  return toLayout<L>(lerp(gatherAndBlend<T, L>(laneRows(image, taps.y.lowerIndex), taps.x),
                          gatherAndBlend<T, L>(laneRows(image, taps.y.upperIndex), taps.x),
                          spreadOverChannels<L>(taps.y.tapWeight)));
}

/// For a quad without a centre hit, each pixel of which has two by two texels of its own.
template <Layout L>
inline Quad offCentreQuad(const ImageDescriptor& image, const BilinearTaps& taps) {
  const LaneRows top = laneRows(image, taps.y.lowerIndex);
  const LaneRows bottom = top.plus({1, 1, 1, 1}, image.rowPitch);
  return toLayout<L>(lerp(blendTapPairs<L>(top, taps.x), blendTapPairs<L>(bottom, taps.x),
                          spreadOverChannels<L>(taps.y.tapWeight)));
}

/// Blends quads from r on while no tap is in the border, and returns the first other one. Under
/// clamp to edge that is the whole span.
template <Sampler S, class Output>
inline size_t blendInsideQuads(const Span& span, QuadWalk& walk, size_t r, Output out) {
  constexpr Layout L = Output::kLayout;
  const ImageDescriptor image = *span.desc;
  const Axis columns = oneAxis<0>(image), rows = oneAxis<1>(image);
  for (const size_t quadCount = span.quadCount();;) {
    Int4 centreHits = {};
    const TapBlock<BilinearTaps> block(quadCount - r, [&](BilinearTaps& taps) {
      const Float4 u = walk.x(), v = walk.y();
      if (isBorder(S) && anyLane(reachesOutside(u, columns) | reachesOutside(v, rows)))
        return false;
      const LinearTaps x = isBorder(S) ? insideTaps(tapCoord(u)) : linearTaps<S>(u, columns);
      const LinearTaps y = isBorder(S) ? insideTaps(tapCoord(v)) : linearTaps<S>(v, rows);
      taps = {gatherTaps(x), gatherTaps(y)};
      centreHits |= x.centreHit | y.centreHit;
      walk.advance();
      return true;
    });
    if (anyLane(centreHits)) {
      r = block.store(r, out, [&](const auto& taps) {
        return inlineBilinearQuad<Taps::inside, L>(image, taps);
      });
    } else {
      r = block.store(r, out, [&](const auto& taps) { return offCentreQuad<L>(image, taps); });
    }
    if (!block.isFull()) return r;
  }
}

/// Under clamp to border, blank quads are filled before the span reaches the image and after it
/// has been inside. Any other blank quad is blended, which gives NaN at an infinite coordinate.
template <Sampler S, class Output>
inline void inlineQuadsAcrossBorder(const Span& span, Output out) {
  const ImageDescriptor& image = *span.desc;
  const size_t quadCount = span.quadCount();
  QuadWalk walk(span);
  size_t r = 0;
  const auto x = [&] { return linearTaps<S>(walk.x(), oneAxis<0>(image)); };
  const auto y = [&] { return linearTaps<S>(walk.y(), oneAxis<1>(image)); };
  const auto isBlank = [&] { return allLanes(bothTapsOutside(x()) | bothTapsOutside(y())); };
  const auto isPartial = [&] { return anyLane(eitherTapOutside(x()) | eitherTapOutside(y())); };
  const auto blendPartial = [&] {
    out.store(r++, inlineBilinearQuad<Taps::marked, Output::kLayout>(
                       image, {gatherTaps(x()), gatherTaps(y())}));
    walk.advance();
  };

  for (; r < quadCount && isBlank(); ++r) walk.advance();
  out.fillBorder(0, r);
  while (r < quadCount && isPartial()) blendPartial();
  r = blendInsideQuads<S>(span, walk, r, out);
  while (r < quadCount && !isBlank()) blendPartial();
  out.fillBorder(r, quadCount);
}

template <Sampler S, class Output>
[[gnu::noinline]] void inlineBilinearQuads(const Span& span, Output out) {
  if constexpr (isBorder(S)) {
    inlineQuadsAcrossBorder<S>(span, out);
  } else {
    QuadWalk walk(span);
    blendInsideQuads<S>(span, walk, 0, out);
  }
}

}  // namespace
}  // namespace half_rgba
