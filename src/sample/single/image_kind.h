// The kinds of image that one-pixel reads serve, and which lanes of a coordinate each looks at.
#pragma once

#include "sample/single/axis_rules.h"
#include "texel/texel.h"

namespace half_rgba {
namespace {

struct ImageKind {
  int axisCount;  ///< The lanes from 0 on that the sampler applies to.
  bool isArray;   ///< Whether lane 2 is a layer.
};

constexpr ImageKind k2d = {2, false};
constexpr ImageKind k3d = {3, false};
constexpr ImageKind k2dArray = {2, true};

// A 1D image is a 2D image of one row. Its blocks hold 2D entries, which read the row that the
// caller's y names, but for linear clamp to border: these kinds read lane 0 alone.
constexpr ImageKind k1d = {1, false};
constexpr ImageKind k1dArray = {1, true};

/// The sign bits of the lanes that are axes of the image.
template <ImageKind K>
inline int axisBits(Int4 v) {
  return laneBits(v) & ((1 << K.axisCount) - 1);
}

/// The offset of the texel at `index`; in an array, of that texel in the layer that `coord` names.
template <ImageKind K, class Coord>
inline ByteOffset pixelOffset(const ImageDescriptor& image, Int4 index, Coord coord) {
  const int32_t y = K.axisCount >= 2 ? index[1] : 0;
  const int32_t slice = K.axisCount == 3 ? index[2] : 0;
  return texelOffset(image, index[0], y, K.isArray ? layerIndex(coord, allAxes(image))[2] : slice);
}

}  // namespace
}  // namespace half_rgba
