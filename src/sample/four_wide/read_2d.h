// The four- and eight-wide reads of 2D images.
#pragma once

#include "sample/four_wide/linear_2d.h"

namespace half_rgba {
namespace {

template <Sampler S>
inline TexelQuad nearestTexels2d(const ImageDescriptor& image, Float4 x, Float4 y) {
  const Int4 columns = nearestIndex<S>(x, oneAxis<0>(image));
  const Int4 rows = nearestIndex<S>(y, oneAxis<1>(image));
  if (isBorder(S) && anyLane(columns | rows))
    return borderGather(laneRows(image, scalarLanes(rows)), scalarLanes(columns));
  const bool isRowRun = allLanes(stepsBy(0, rows), stepsBy(1, columns));
  if (isRowRun) return loadAdjacentQuad(texelAddress(image, columns[0], rows[0]));
  return laneGather(laneRows(image, scalarLanes(rows)), scalarLanes(columns));
}

template <Sampler S, Layout L>
inline Quad readFour2d(const ImageDescriptor* desc, Float4 x, Float4 y) {
  if constexpr (S.filterMode == FilterMode::linear) {
    return linearQuad2d<S, L>(*desc, x, y);
  } else {
    return widenQuad<L>(nearestTexels2d<S>(*desc, x, y));
  }
}

/// Two four-wide reads, each of which chooses its own path. Nothing is stored before both have
/// returned: the result may lie over the image or the descriptor.
template <Sampler S, Layout L>
inline EightPixels* readEight2d(EightPixels* resultPointer, const ImageDescriptor* desc, Float8 x,
                                Float8 y) {
  const auto store = [&](size_t half, Quad quad) {
    if constexpr (L == Layout::interleaved) {
      storeQuad(resultPointer->vectors + 4 * half, quad);
    } else {
      Float4* const red = resultPointer->vectors + half;
      storeParts(red, red + 2, red + 4, red + 6, quad);
    }
  };
  const Quad first = readFour2d<S, L>(desc, part<0>(x), part<0>(y));
  const Quad second = readFour2d<S, L>(desc, part<1>(x), part<1>(y));
  store(0, first);
  store(1, second);
  return resultPointer;
}

}  // namespace
}  // namespace half_rgba
