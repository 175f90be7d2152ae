// Fetching one texel, or one pair of taps, for each of four pixels that may lie anywhere.
//
// Addresses are worked out in the integer unit, which has nothing else to do: widening and
// blending keep the vector unit busy.
#pragma once

#include "sample/single/axis_rules.h"
#include "texel/widen.h"

namespace half_rgba {
namespace {

/// Whether a gather must expect indices that are marked as outside.
enum class Taps { inside, marked };

constexpr Taps tapsOf(Sampler sampler) { return isBorder(sampler) ? Taps::marked : Taps::inside; }

/// The row that each pixel reads from. A row outside the image has an address that is never used.
struct LaneRows {
  uintptr_t start[4];
  ScalarLanes marks;  ///< The sign bit is set for a row outside.

  /// These rows, moved on by `count` rows or slices of the given pitch.
  [[nodiscard]] LaneRows plus(const ScalarLanes& count, ByteOffset pitch) const {
    LaneRows rows = *this;
    for (int k = 0; k < 4; ++k) {
      rows.start[k] += count.lane[k] * pitch;
      rows.marks.lane[k] |= count.lane[k];
    }
    return rows;
  }

  [[nodiscard]] const HalfTexel* texel(const ScalarLanes& columns, int k) const {
    return reinterpret_cast<const HalfTexel*>(start[k] + columns.lane[k] * kTexelBytes);
  }
};

/// The same row for every pixel.
inline LaneRows sharedRow(const HalfTexel* row) {
  const auto start = reinterpret_cast<uintptr_t>(row);
  return {{start, start, start, start}, {}};
}

inline LaneRows laneRows(const ImageDescriptor& image, const ScalarLanes& rows) {
  return sharedRow(image.texels).plus(rows, image.rowPitch);
}

inline TexelQuad laneGather(const LaneRows& rows, const ScalarLanes& columns) {
  return {loadTexels(rows.texel(columns, 0), rows.texel(columns, 1)),
          loadTexels(rows.texel(columns, 2), rows.texel(columns, 3))};
}

/// Texels of borderColor, to load in place of those outside the image.
constexpr HalfTexel kBorderTexels[2] = {};

/// Chooses the address rather than skipping the load: that branch would be hard to predict.
inline TexelQuad borderGather(const LaneRows& rows, const ScalarLanes& columns) {
  const auto texel = [&](int k) {
    const HalfTexel* const address = rows.texel(columns, k);
    const bool outside = static_cast<int32_t>(rows.marks.lane[k] | columns.lane[k]) < 0;
    return __builtin_unpredictable(outside) ? kBorderTexels : address;
  };
  return {loadTexels(texel(0), texel(1)), loadTexels(texel(2), texel(3))};
}

template <Taps T>
inline TexelQuad gather(const LaneRows& rows, const ScalarLanes& columns) {
  return T == Taps::marked ? borderGather(rows, columns) : laneGather(rows, columns);
}

/// LinearTaps in the form in which gathers use them.
struct GatherTaps {
  ScalarLanes lowerIndex;
  ScalarLanes upperIndex;
  Float4 tapWeight;
};

inline GatherTaps gatherTaps(LinearTaps taps) {
  return {scalarLanes(taps.lowerIndex), scalarLanes(taps.upperIndex), taps.tapWeight};
}

/// The blend along x of one row for each pixel, in the blend order of layout L.
template <Taps T, Layout L>
inline Quad gatherAndBlend(const LaneRows& rows, const GatherTaps& x) {
  return lerp(widenTaps<L>(gather<T>(rows, x.lowerIndex)),
              widenTaps<L>(gather<T>(rows, x.upperIndex)), spreadOverChannels<L>(x.tapWeight));
}

/// The same where each upper tap is the texel after the lower one, so that one load fetches both.
template <Layout L>
inline Quad blendTapPairs(const HalfTexel* p0, const HalfTexel* p1, const HalfTexel* p2,
                          const HalfTexel* p3, Quad weight) {
  const TapQuads taps = widenTapPairs<L>(loadAdjacentPair(p0), loadAdjacentPair(p1),
                                         loadAdjacentPair(p2), loadAdjacentPair(p3));
  return lerp(taps.lower, taps.upper, weight);
}

template <Layout L>
inline Quad blendTapPairs(const LaneRows& rows, const GatherTaps& x) {
  return blendTapPairs<L>(rows.texel(x.lowerIndex, 0), rows.texel(x.lowerIndex, 1),
                          rows.texel(x.lowerIndex, 2), rows.texel(x.lowerIndex, 3),
                          spreadOverChannels<L>(x.tapWeight));
}

}  // namespace
}  // namespace half_rgba
