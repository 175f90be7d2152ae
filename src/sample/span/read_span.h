// The span reads: which body serves which sampler, and the two calling forms.
#pragma once

#include "sample/span/generic_loop.h"
#include "sample/span/linear_span.h"
#include "sample/span/nearest_border.h"
#include "sample/span/output.h"

namespace half_rgba {
namespace {

// Picks the loop for a span from the sampler alone, at compile time, and offers it in two forms
// that differ in where the pixels go. Each form packs its arguments into a Span, with the callees
// to which some loops hand quads near an edge, and passes an output type that fixes the layout.
// The result is 0 whichever loop ran.
template <Sampler S, class Output>
inline int readSpan(const Span& span, Output out) {
  if constexpr (S.filterMode == FilterMode::nearest && isBorder(S)) {
    nearestBorderSpan<S>(span, out);
  } else if constexpr (hasSpanFastPath(S)) {
    spanFastPath<S>(span, out);
  } else {
    // Takes nearest reads without a border, and linear ones that are normalized or wrap.
    genericSpanLoop<S>(span, out);
  }
  return 0;
}

/// kCalleesOf comes from the table, which alone knows the entries.
template <Sampler S, SpanCallees (*kCalleesOf)(Sampler)>
inline int readSpanToPixels(const ImageDescriptor* desc, int32_t firstIndex, size_t pixelCount,
                            Float4* pixels, Float4 origin, Float4 step) {
  constexpr SpanCallees kCallees = kCalleesOf(S);
  return readSpan<S>({desc, firstIndex, pixelCount, origin, step, kCallees}, PixelArray{pixels});
}

template <Sampler S, SpanCallees (*kCalleesOf)(Sampler)>
inline int readSpanToPlanes(const ImageDescriptor* desc, int32_t firstIndex, size_t pixelCount,
                            float* redPlane, float* greenPlane, float* bluePlane, float* alphaPlane,
                            Float4 origin, Float4 step) {
  constexpr SpanCallees kCallees = kCalleesOf(S);
  // Element r of a plane covers its floats 4r to 4r + 3, so quad 2 writes floats 8 to 11 of each.
  const auto quads = [](float* plane) { return reinterpret_cast<Float4*>(plane); };
  return readSpan<S>(
      {desc, firstIndex, pixelCount, origin, step, kCallees},
      ChannelPlanes{{quads(redPlane), quads(greenPlane), quads(bluePlane), quads(alphaPlane)}});
}

}  // namespace
}  // namespace half_rgba
