// Writes of one, four and eight pixels, and the pixel conversion. No write checks a coordinate.
#pragma once

#include "texel/encode.h"

namespace half_rgba {
namespace {

inline void convertPixel(const void* color, HalfTexel* texel, const void* floatToHalfConstants) {
  storeTexel(texel, PixelEncoder(floatToHalfConstants).encodeTexel(loadUnaligned<Float4>(color)));
}

/// An Int4 colour is converted as signed, also where the kernel meant it as unsigned.
template <int kAxisCount, class Color>
inline void writePixel(const ImageDescriptor* desc, Color color, Int4 coord) {
  const Float4 floats = __builtin_convertvector(color, Float4);
  convertPixel(&floats, texelAddress(*desc, coord[0], coord[1], kAxisCount == 3 ? coord[2] : 0),
               desc->floatToHalfConstants);
}

template <Layout L>
inline void writeFour(const ImageDescriptor* desc, Float4 c0, Float4 c1, Float4 c2, Float4 c3,
                      Int4 coord) {
  const QuadEncoder<L> encoder(desc->floatToHalfConstants);
  storeAdjacentQuad(texelAddress(*desc, coord[0], coord[1]),
                    encodeQuad(encoder, join(c0, c1, c2, c3)));
}

template <Layout L>
inline void writeEight(const ImageDescriptor* desc, Float8 c0, Float8 c1, Float8 c2, Float8 c3,
                       Int4 coord) {
  writeFour<L>(desc, part<0>(c0), part<0>(c1), part<0>(c2), part<0>(c3), coord);
  writeFour<L>(desc, part<1>(c0), part<1>(c1), part<1>(c2), part<1>(c3),
               wrappingAdd(coord, Int4{4, 0, 0, 0}));
}

}  // namespace
}  // namespace half_rgba
