// How a coordinate becomes texel indices on one axis. Every read follows these rules: in a
// one-pixel read the lanes are axes, in the wider reads they are pixels.
//
// Whatever bits a coordinate has, an index that comes out of here lies inside the image or, under
// clamp to border, has its sign bit set. Memory safety rests on that.
#pragma once

#include "builds/lanes.h"
#include "half_rgba/image_descriptor.h"
#include "half_rgba/sampler.h"

namespace half_rgba {
namespace {

constexpr float halfTexelOffset = 0.5F;

/// The colour of every texel outside the image under clamp to border. It is all zero bits, which
/// fills (memset), border gathers (zero texels) and one-pixel reads (a zero result) rely on.
constexpr Float4 borderColor = {};

/// The extent that each lane's coordinate is measured against.
struct Axis {
  Float4 size;
  Int4 maxIndex;
  Float4 lastIndex;  ///< maxIndex as a float.
};

/// Lane k is axis k.
inline Axis allAxes(const ImageDescriptor& image) {
  return {image.size, image.maxIndex, intToFloat(image.maxIndex)};
}

/// Every lane is axis kAxis.
template <int kAxis>
inline Axis oneAxis(const ImageDescriptor& image) {
  const Axis all = allAxes(image);
  return {broadcastLane<kAxis>(all.size), broadcastLane<kAxis>(all.maxIndex),
          broadcastLane<kAxis>(all.lastIndex)};
}

constexpr bool isBorder(Sampler sampler) { return sampler.addressMode == AddressMode::clamp; }

/// Whether the sampler folds coordinates into one period, which makes infinities NaN.
constexpr bool folds(Sampler sampler) {
  return sampler.addressMode == AddressMode::clamp_repeat ||
         sampler.addressMode == AddressMode::clamp_mirrored_repeat;
}

/// In [0, 1]: the subtraction rounds up to 1 for a tiny negative x.
inline Float4 repeatFold(Float4 x) { return x - exactFloor(x); }

/// The distance to the nearest even integer.
inline Float4 mirrorFold(Float4 x) {
  const Float4 periods = laneRint(x * 0.5F);
  return laneAbs(x - (periods + periods));
}

/// The coordinate in texels.
template <Sampler S>
inline Float4 scaledCoord(Float4 x, Axis axis) {
  if constexpr (S.addressMode == AddressMode::clamp_repeat) x = repeatFold(x);
  if constexpr (S.addressMode == AddressMode::clamp_mirrored_repeat) x = mirrorFold(x);
  if constexpr (S.normalizedCoords == Coords::normalized) x = axis.size * x;
  return x;
}

/// Clamps to [0, maxIndex]. The minimum comes first, so that a NaN goes to the last texel.
inline Float4 edgeCoordClamp(Float4 u, Axis axis) {
  return floatMax(floatMin(u, axis.lastIndex), Float4{});
}

/// Makes an index above the image -1. An index below it is negative already.
inline Int4 outsideMark(Int4 index, Axis axis) { return index | (index > axis.maxIndex); }

/// Address mode none is bounded like clamp to edge, here and in linearTaps. That changes nothing
/// for a caller who keeps its promise, and rounding alone is enough to break it.
template <Sampler S>
inline Int4 nearestIndex(Float4 x, Axis axis) {
  const Float4 u = scaledCoord<S>(x, axis);
  if constexpr (isBorder(S)) {
    // Between -1 and 0 truncation would give texel 0. A NaN converts to a negative index.
    return truncToInt(u) | (u < 0.0F) | (axis.size <= u);
  } else if constexpr (S.addressMode == AddressMode::clamp_repeat) {
    return truncToInt(u) & (u < axis.size);
  } else {
    return truncToInt(edgeCoordClamp(u, axis));
  }
}

/// The index of a read with integer coordinates. Under mode none it is the caller's promise.
template <Sampler S>
inline Int4 nearestIndex(Int4 x, Axis axis) {
  if constexpr (isBorder(S)) return outsideMark(x, axis);
  if constexpr (S.addressMode == AddressMode::clamp_none) return x;
  return signedMax(signedMin(x, axis.maxIndex), Int4{});
}

/// The layer of an array: rounded to nearest even and clamped under every sampler, never scaled.
inline Int4 layerIndex(Float4 layer, Axis axis) { return roundToInt(edgeCoordClamp(layer, axis)); }

inline Int4 layerIndex(Int4 layer, Axis axis) {
  constexpr Sampler kToEdge = {Coords::unnormalized, FilterMode::nearest, AddressMode::clamp_edge};
  return nearestIndex<kToEdge>(layer, axis);
}

/// For u in texels, the coordinate whose floor is the lower tap of linear filtering.
inline Float4 tapCoord(Float4 u) { return u - halfTexelOffset; }

/// The two texels that linear filtering blends on an axis, and the weight of the upper one.
struct LinearTaps {
  Int4 lowerIndex;
  Int4 upperIndex;
  Float4 tapWeight;
  /// The lanes whose taps are one texel, which a read may take without a blend.
  Int4 centreHit;
};

/// The taps around t, a tapCoord, which is whole on texel centres; `whole` is its floor.
inline LinearTaps tapsAround(Float4 t, Float4 whole, Int4 lower) {
  const Int4 centreHit = t == whole;
  // A mask is -1: the upper tap is one further, unless t sits on a texel centre.
  return {lower, lower - ~centreHit, t - whole, centreHit};
}

/// For any t. Beyond the range of an int32_t, and for NaN, both taps are far below zero.
inline LinearTaps unboundedTaps(Float4 t) {
  const Float4 whole = laneFloor(t);
  return tapsAround(t, whole, truncToInt(whole));
}

/// For t in [0, maxIndex], where truncation is the floor and both taps are inside.
inline LinearTaps insideTaps(Float4 t) {
  const Int4 lower = truncToInt(t);
  return tapsAround(t, intToFloat(lower), lower);
}

/// Merges taps that cross an edge into the edge texel. Clamping t rather than the taps makes their
/// weight 0, but a texel blended with itself gives the same bits under any weight.
inline LinearTaps edgeTapClamp(Float4 t, Axis axis) { return insideTaps(edgeCoordClamp(t, axis)); }

/// Brings -1 to the last texel and `size` to the first. Compared without sign, the taps of a NaN
/// come inside too, as does the lower tap of an extent so large that size - 0.5 rounds to size.
inline LinearTaps repeatWrap(LinearTaps taps, Axis axis) {
  const Int4 lower = unsignedMin(taps.lowerIndex, axis.maxIndex);
  const Int4 upper = taps.upperIndex & ~unsignedGreater(taps.upperIndex, axis.maxIndex);
  return {lower, upper, taps.tapWeight, lower == upper};
}

inline LinearTaps outsideMark(LinearTaps taps, Axis axis) {
  const Int4 lower = outsideMark(taps.lowerIndex, axis);
  const Int4 upper = outsideMark(taps.upperIndex, axis);
  return {lower, upper, taps.tapWeight, lower == upper};
}

/// Makes the blend of the given lanes run, and give NaN, wherever their taps were brought.
inline LinearTaps withNanWeight(LinearTaps taps, Int4 lanes) {
  taps.tapWeight = bitCast<Float4>(bitCast<Int4>(taps.tapWeight) | lanes);
  taps.centreHit &= ~lanes;
  return taps;
}

/// The taps of u, a scaledCoord, under the sampler's address mode.
template <Sampler S>
inline LinearTaps tapsInTexels(Float4 u, Axis axis) {
  const Float4 t = tapCoord(u);
  if constexpr (isBorder(S)) {
    return outsideMark(unboundedTaps(t), axis);
  } else if constexpr (S.addressMode == AddressMode::clamp_repeat) {
    return withNanWeight(repeatWrap(unboundedTaps(t), axis), isNan(t));
  } else if constexpr (S.addressMode == AddressMode::clamp_mirrored_repeat) {
    return withNanWeight(edgeTapClamp(t, axis), isNan(t));
  } else {
    return edgeTapClamp(t, axis);
  }
}

template <Sampler S>
inline LinearTaps linearTaps(Float4 x, Axis axis) {
  return tapsInTexels<S>(scaledCoord<S>(x, axis), axis);
}

/// Under clamp to border, negative in the lanes with a tap outside the image.
inline Int4 eitherTapOutside(LinearTaps taps) { return taps.lowerIndex | taps.upperIndex; }

/// Under clamp to border, negative in the lanes with no tap inside the image.
inline Int4 bothTapsOutside(LinearTaps taps) { return taps.lowerIndex & taps.upperIndex; }

/// Negative in the lanes where a tap of u would lie outside, or u is NaN. Floats that are not
/// negative are ordered like their bits, and comparing those leaves the adders to the blends.
inline Int4 reachesOutside(Float4 u, Axis axis) {
  const auto t = bitCast<UInt4>(tapCoord(u));
  return bitCast<Int4>(t | (bitCast<UInt4>(axis.lastIndex) - t));
}

/// The lanes where both taps of u would lie before the image, or beyond it. NaN is neither.
inline Int4 whollyBefore(Float4 u) { return u <= -halfTexelOffset; }
inline Int4 whollyBeyond(Float4 u, Axis axis) { return axis.size <= tapCoord(u); }

/// Three roundings, in this form and no other. Blending a texel with itself is not free of effect:
/// -0 becomes +0 and an infinity NaN, so which blends a read skips is part of its result.
template <class Colors>
inline Colors lerp(Colors a, Colors b, Colors weight) {
  return a + weight * (b - a);
}

}  // namespace
}  // namespace half_rgba
