// Writes of a run of pixels along a row, from one array of pixels or from four channel planes.
#pragma once

#include "texel/encode.h"

namespace half_rgba {
namespace {

struct PixelSource {
  static constexpr Layout kLayout = Layout::interleaved;
  const Float4* pixels;

  [[nodiscard]] Float4 pixel(uint64_t i) const { return pixels[i]; }
  [[nodiscard]] Quad quad(uint64_t i) const {
    return join(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
  }
};

struct PlaneSource {
  static constexpr Layout kLayout = Layout::transposed;
  const float *redPlane, *greenPlane, *bluePlane, *alphaPlane;

  [[nodiscard]] Float4 pixel(uint64_t i) const {
    return Float4{redPlane[i], greenPlane[i], bluePlane[i], alphaPlane[i]};
  }
  [[nodiscard]] Quad quad(uint64_t i) const {
    return join(loadUnaligned<Float4>(redPlane + i), loadUnaligned<Float4>(greenPlane + i),
                loadUnaligned<Float4>(bluePlane + i), loadUnaligned<Float4>(alphaPlane + i));
  }
};

/// The head brings the destination to a 16-byte boundary, if it can reach one. Where the three
/// phases meet shows in the result, because their encoders differ.
template <class Source>
inline int writeRun(const ImageDescriptor* desc, int64_t x, int64_t y, uint64_t pixelCount,
                    Source source) {
  const PixelEncoder pixelEncoder(desc->floatToHalfConstants);
  const QuadEncoder<Source::kLayout> quadEncoder(desc->floatToHalfConstants);
  HalfTexel* const start = texelAddress(*desc, x, y);
  const auto writeAlone = [&](uint64_t i) {
    storeTexel(start + i, pixelEncoder.encodeTexel(source.pixel(i)));
  };

  uint64_t i = 0;
  // runHead
  for (; i < pixelCount && reinterpret_cast<uintptr_t>(start + i) % 16 != 0; ++i) writeAlone(i);
  // runBody
  for (; pixelCount - i >= 4; i += 4) {
    storeAdjacentQuad(start + i, encodeQuad(quadEncoder, source.quad(i)));
  }
  // runTail
  for (; i < pixelCount; ++i) writeAlone(i);
  return 1;
}

inline int writeRunFromPixels(const ImageDescriptor* desc, int64_t x, int64_t y,
                              uint64_t pixelCount, const Float4* pixels) {
  return writeRun(desc, x, y, pixelCount, PixelSource{pixels});
}

inline int writeRunFromPlanes(const ImageDescriptor* desc, int64_t x, int64_t y,
                              uint64_t pixelCount, const float* redPlane, const float* greenPlane,
                              const float* bluePlane, const float* alphaPlane) {
  return writeRun(desc, x, y, pixelCount, PlaneSource{redPlane, greenPlane, bluePlane, alphaPlane});
}

}  // namespace
}  // namespace half_rgba
