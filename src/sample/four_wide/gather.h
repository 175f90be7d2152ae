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
  Int4 outside;  ///< Negative in the lanes whose row is outside.

  /// These rows, moved on by `index` rows or slices of the given pitch.
  [[nodiscard]] LaneRows plus(Int4 index, ByteOffset pitch) const {
    LaneRows rows = {{}, outside | index};
    for (int k = 0; k < 4; ++k) rows.start[k] = start[k] + laneAsUnsigned(index, k) * pitch;
    return rows;
  }

  [[nodiscard]] const HalfTexel* texel(Int4 columns, int k) const {
    return reinterpret_cast<const HalfTexel*>(start[k] + laneAsUnsigned(columns, k) * kTexelBytes);
  }
};

/// The same row for every pixel.
inline LaneRows sharedRow(const HalfTexel* row) {
  const auto start = reinterpret_cast<uintptr_t>(row);
  return {{start, start, start, start}, Int4{}};
}

inline LaneRows laneRows(const ImageDescriptor& image, Int4 rows) {
  return sharedRow(image.texels).plus(rows, image.rowPitch);
}

inline TexelQuad laneGather(const LaneRows& rows, Int4 columns) {
  return {loadTexels(rows.texel(columns, 0), rows.texel(columns, 1)),
          loadTexels(rows.texel(columns, 2), rows.texel(columns, 3))};
}

/// Texels of the border colour, to load in place of those outside the image.
constexpr HalfTexel kBorderTexels[2] = {};

/// Chooses the address rather than skipping the load, which spares a branch that is hard to
/// predict.
inline TexelQuad borderGather(const LaneRows& rows, Int4 columns) {
  const int outside = laneBits(rows.outside | columns);
  const auto texel = [&](int k) {
    const HalfTexel* const inside = rows.texel(columns, k);
    return __builtin_unpredictable((outside >> k & 1) != 0) ? kBorderTexels : inside;
  };
  return {loadTexels(texel(0), texel(1)), loadTexels(texel(2), texel(3))};
}

template <Taps T, Layout L>
inline Quad gather(const LaneRows& rows, Int4 columns) {
  return widenQuad<L>(T == Taps::marked ? borderGather(rows, columns) : laneGather(rows, columns));
}

/// The lower and the upper x taps of four pixels.
struct TapQuads {
  Quad lower;
  Quad upper;
};

inline Quad lerp(TapQuads taps, Quad weight) { return lerp(taps.lower, taps.upper, weight); }

template <Taps T, Layout L>
inline TapQuads gatherTaps(const LaneRows& rows, LinearTaps x) {
  return {gather<T, L>(rows, x.lowerIndex), gather<T, L>(rows, x.upperIndex)};
}

/// For pixels whose upper tap is the texel after the lower one: one load fetches both.
template <Layout L>
inline TapQuads loadTapPairs(const HalfTexel* p0, const HalfTexel* p1, const HalfTexel* p2,
                             const HalfTexel* p3) {
  const TexelPair a = loadAdjacentPair(p0), b = loadAdjacentPair(p1);
  const TexelPair c = loadAdjacentPair(p2), d = loadAdjacentPair(p3);
  return {widenQuad<L>({firstTexels(a, b), firstTexels(c, d)}),
          widenQuad<L>({secondTexels(a, b), secondTexels(c, d)})};
}

template <Layout L>
inline TapQuads gatherTapPairs(const LaneRows& rows, Int4 lowerIndex) {
  return loadTapPairs<L>(rows.texel(lowerIndex, 0), rows.texel(lowerIndex, 1),
                         rows.texel(lowerIndex, 2), rows.texel(lowerIndex, 3));
}

/// Whether gatherTapPairs serves these taps, which lie inside the image.
inline bool areAdjacent(LinearTaps taps) {
  return allLanes(taps.upperIndex == taps.lowerIndex + 1);
}

}  // namespace
}  // namespace half_rgba
