// Where a span's pixels go. With these two types every path is written once for both layouts.
// Ranges of quads are half-open.
#pragma once

#include "builds/quad.h"

namespace half_rgba {
namespace {

inline void zeroFill(Float4* out, size_t count) {
  if (count != 0) __builtin_memset(out, 0, count * sizeof(Float4));
}

inline void patternFill(Float4* out, Float4 pattern, size_t count) {
  for (size_t i = 0; i < count; ++i) out[i] = pattern;
}

struct PixelArray {
  static constexpr Layout kLayout = Layout::interleaved;
  Float4* pixels;

  void store(size_t r, Quad quad) const { storeQuad(pixels + 4 * r, quad); }

  void fill(size_t begin, size_t end, Float4 color) const {
    patternFill(pixels + 4 * begin, color, 4 * (end - begin));
  }

  /// borderColor is all zero bits.
  void fillBorder(size_t begin, size_t end) const {
    zeroFill(pixels + 4 * begin, 4 * (end - begin));
  }
};

struct ChannelPlanes {
  static constexpr Layout kLayout = Layout::transposed;
  Float4* planes[4];  ///< Red, green, blue and alpha; element r of each belongs to quad r.

  void store(size_t r, Quad quad) const {
    storeParts(planes[0] + r, planes[1] + r, planes[2] + r, planes[3] + r, quad);
  }

  void fill(size_t begin, size_t end, Float4 color) const {
    for (int c = 0; c < 4; ++c) patternFill(planes[c] + begin, splat(color[c]), end - begin);
  }

  void fillBorder(size_t begin, size_t end) const {
    for (Float4* plane : planes) zeroFill(plane + begin, end - begin);
  }
};

}  // namespace
}  // namespace half_rgba
