// The one-pixel reads of every kind of image. Coord is Float4 or Int4.
#pragma once

#include "sample/single/linear_pixel.h"

namespace half_rgba {
namespace {

/// `convert` makes the result of the texel. Outside the image that is borderColor: zero bits, of
/// either type.
template <Sampler S, ImageKind K, class Coord, class Color>
inline Color nearestPixel(const ImageDescriptor& image, Coord coord, Color (*convert)(TexelPair)) {
  const Int4 index = nearestIndex<S>(coord, allAxes(image));
  if (isBorder(S) && axisBits<K>(index) != 0) return Color{};
  return convert(loadTexel(offsetBy(image.texels, pixelOffset<K>(image, index, coord))));
}

template <Sampler S, ImageKind K, class Coord>
inline Float4 readColor(const ImageDescriptor* desc, Coord coord) {
  if constexpr (S.filterMode == FilterMode::linear) {
    return linearPixel<S, K>(*desc, coord);
  } else {
    return nearestPixel<S, K>(*desc, coord, widenTexel);
  }
}

template <Sampler S, ImageKind K, class Coord>
inline RawHalfBits readHalfBits(const ImageDescriptor* desc, Coord coord) {
  return nearestPixel<S, K>(*desc, coord, rawHalfBits);
}

}  // namespace
}  // namespace half_rgba
