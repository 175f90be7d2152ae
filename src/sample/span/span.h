// What every span read stands on: its arguments, and the walk over its quads of four pixels.
#pragma once

#include "builds/lanes.h"
#include "half_rgba/calling_forms.h"

namespace half_rgba {
namespace {

/// The entries of a span's own sampler, layout and build, for what it does not compute itself.
struct SpanCallees {
  FourWideRead* fourWideRead;
  OnePixelRead<Float4, Float4>* onePixelRead;
};

/// Pixel j lies at origin + step * (firstIndex + j). Whole quads are stored, so up to three pixels
/// beyond pixelCount are sampled like the others.
struct Span {
  const ImageDescriptor* desc;
  int32_t firstIndex;
  size_t pixelCount;
  Float4 origin;
  Float4 step;
  SpanCallees callees;

  [[nodiscard]] size_t quadCount() const { return (pixelCount + 3) / 4; }

  /// The index of pixel j, which wraps at 32 bits.
  [[nodiscard]] int32_t indexOf(size_t j) const { return static_cast<int32_t>(firstIndex + j); }

  [[nodiscard]] int32_t lastIndex() const { return indexOf(pixelCount - 1); }

  [[nodiscard]] Float4 coordAt(int32_t index) const {
    return origin + step * static_cast<float>(index);
  }

  /// The largest magnitude of the index of any stored pixel, without wrapping.
  [[nodiscard]] int64_t largestIndex() const {
    const int64_t first = firstIndex;
    const int64_t last = first + static_cast<int64_t>(4 * quadCount()) - 1;
    return last > -first ? last : -first;
  }
};

/// Up to here a float holds every index exactly.
constexpr int64_t kExactIndexLimit = int64_t{1} << 24;

/// The coordinates of one quad after another. The indices accumulate as floats, so beyond
/// kExactIndexLimit they round and may stall; no path may take them for a count of texels there.
struct QuadWalk {
  static constexpr float quadAdvance = 4.0F;

  Float4 x0, y0, dx, dy;
  Float4 quadIndices;

  explicit QuadWalk(const Span& span, size_t firstQuad = 0)
      : x0(broadcastLane<0>(span.origin)),
        y0(broadcastLane<1>(span.origin)),
        dx(broadcastLane<0>(span.step)),
        dy(broadcastLane<1>(span.step)),
        quadIndices(intToFloat(wrappingAdd(splat(span.indexOf(4 * firstQuad)), laneIndices))) {}

  [[nodiscard]] Float4 x() const { return x0 + dx * quadIndices; }
  [[nodiscard]] Float4 y() const { return y0 + dy * quadIndices; }

  void advance() { quadIndices += quadAdvance; }

  [[nodiscard]] QuadWalk after(int32_t quads) const {
    QuadWalk walk = *this;
    walk.quadIndices += quadAdvance * static_cast<float>(quads);
    return walk;
  }
};

/// Taps found once may be stepped by whole texels only where the fraction of the tap coordinate is
/// below this: 1 less a unit in the last place of `index`. Adding an index to a larger fraction
/// could round up to the next texel.
inline Float4 exactAccumulationBound(int32_t index) {
  constexpr int32_t exponentMask = 0x7F800000;
  return 1.0F - keepBits(intToFloat(splat(index)) * 0x1p-23F, splat(exponentMask));
}

}  // namespace
}  // namespace half_rgba
