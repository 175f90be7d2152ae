/*
 * Computes what a read returns, one pixel or four at a time. A float coordinate is scaled and
 * wrapped, then turned into a texel index or, for linear filtering, into two taps with a weight;
 * the taps are widened and blended along x, y and z in that order. Under border addressing an
 * index outside the image is kept as such until texelAt turns it into zeros. Which blends are left
 * out is part of the result, since a blend of weight 0 still turns an infinity into a NaN.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tests/model/model.h"

namespace half_rgba::model {
namespace {

using enum AddressMode;

/// Clamps to [0, top]; a NaN goes to the top.
float clampCoord(float v, float top) { return v < top ? std::max(0.0F, v) : top; }

// A NaN fails both comparisons, so it too becomes INT32_MIN, which border addressing then sees as
// outside.
int64_t toInt32(float v) {
  return v >= -0x1p31F && v < 0x1p31F ? static_cast<int64_t>(v) : INT32_MIN;
}

/// Beyond the range of an int32_t the SSE3 build's floor comes out as 2^31 of the other sign.
float tapFloor(float t, BuildVariant build) {
  if (build != BuildVariant::SSE3 || (t >= -0x1p31F && t < 0x1p31F)) return std::floor(t);
  return t < 0 ? 0x1p31F : -0x1p31F;
}

float scaledCoord(const Sampling& s, int axis, float x) {
  const auto size = static_cast<float>(s.image.extent[axis]);
  switch (s.sampler.addressMode) {
    case clamp: return s.normalized() ? size * x : x;
    case clamp_repeat: return size * (x - std::floor(x));
    // For x = 1.25, x / 2 rounds to 1 and |1.25 - 2| = 0.75 is the mirrored place.
    case clamp_mirrored_repeat: return size * std::fabs(x - 2 * std::nearbyint(x / 2));
    default: return s.normalized() ? size * clampCoord(x, 1) : clampCoord(x, size);
  }
}

int64_t nearestIndex(const Sampling& s, int axis, float x) {
  const int32_t extent = s.image.extent[axis];
  const float u = scaledCoord(s, axis, x);
  if (u >= 0 && u < static_cast<float>(extent)) return static_cast<int64_t>(u);
  if (s.border()) return -1;
  // Repeat goes on to texel 0 because size times a fraction just below 1 can round up to the size
  // itself. A NaN ends here too.
  return s.sampler.addressMode == clamp_repeat ? 0 : extent - 1;
}

int64_t layerIndex(const Sampling& s, float layer) {
  // Ties round to even before the clamp, so layer 0.5 becomes 0 and, given enough layers, 2.5
  // becomes 2.
  return toInt32(clampCoord(std::nearbyint(layer), static_cast<float>(s.image.extent[2] - 1)));
}

bool isArray(Kind kind) { return kind == Kind::array1d || kind == Kind::array2d; }

Texel texelAt(const Image& image, int64_t x, int64_t y, int64_t z) {
  Texel texel = {};
  if (x >= 0 && x < image.extent[0] && y >= 0 && y < image.extent[1] && z >= 0 &&
      z < image.extent[2]) {
    std::memcpy(texel.data(), image.at(x, y, z), sizeof texel);
  }
  return texel;
}

Pixel lerp(const Pixel& a, const Pixel& b, float weight) {
  Pixel result;
  for (int c = 0; c < 4; ++c) result[c] = a[c] + weight * (b[c] - a[c]);
  return result;
}

/// The one-pixel blend of a slice, in which a row outside the image is not blended along x.
Pixel pixelInSlice(const Sampling& s, const Taps& x, const Taps& y, int64_t z) {
  if (z < 0) return {};
  const auto row = [&](int64_t index) {
    return index < 0 ? Pixel{} : bilinear(s, x, {index, index, 0, true}, !x.centreHit, false, z);
  };
  return y.centreHit ? row(y.lower) : lerp(row(y.lower), row(y.upper), y.weight);
}

}  // namespace

// With extent 4 and an unnormalized coord of 2.3, t is 1.8: the taps are 1 and 2 and the weight is
// about 0.8. centreHit comes from the final indices, so two taps clamped onto one edge texel count
// as a hit although their weight is not 0.
Taps linearTaps(const Sampling& s, int axis, float coord) {
  const int64_t last = s.image.extent[axis] - 1;
  const float t = scaledCoord(s, axis, coord) - 0.5F;
  const float whole = tapFloor(t, s.build);
  int64_t lower = toInt32(whole);
  int64_t upper = t == whole ? lower : lower + 1;
  if (s.border()) {
    if (lower > last) lower = -1;
    if (upper > last) upper = -1;
  } else if (std::isnan(t)) {
    return {0, 0, NAN, false};
  } else if (s.sampler.addressMode == clamp_repeat) {
    // A t of -0.5 has lower -1, which wraps to the last texel while upper stays 0.
    lower = lower < 0 ? last : std::min(lower, last);
    if (upper > last) upper = 0;
  } else {
    lower = std::clamp<int64_t>(lower, 0, last);
    upper = std::min(upper, last);
  }
  return {lower, upper, t - whole, lower == upper};
}

Pixel pixelAt(const Sampling& s, int64_t x, int64_t y, int64_t z) {
  return widen(texelAt(s.image, x, y, z), s.build);
}

Pixel bilinear(const Sampling& s, const Taps& x, const Taps& y, bool blendX, bool blendY,
               int64_t z) {
  const auto row = [&](int64_t index) {
    const Pixel left = pixelAt(s, x.lower, index, z);
    return blendX ? lerp(left, pixelAt(s, x.upper, index, z), x.weight) : left;
  };
  return blendY ? lerp(row(y.lower), row(y.upper), y.weight) : row(y.lower);
}

Texel nearestTexel(const Sampling& s, Kind kind, const Lanes& coord) {
  int64_t z = 0;
  if (kind == Kind::image3d) z = nearestIndex(s, 2, coord[2]);
  if (isArray(kind)) z = layerIndex(s, coord[2]);
  return texelAt(s.image, nearestIndex(s, 0, coord[0]), nearestIndex(s, 1, coord[1]), z);
}

Texel nearestTexel(const Sampling& s, Kind kind, const std::array<int32_t, 4>& coord) {
  const auto clamped = [&](int axis) {
    return std::clamp(coord[axis], 0, s.image.extent[axis] - 1);
  };
  // Border addressing passes the raw index on for texelAt to turn into zeros, but an array's layer
  // is clamped under every address mode.
  const auto index = [&](int axis) { return s.border() ? coord[axis] : clamped(axis); };
  int64_t z = 0;
  if (kind == Kind::image3d) z = index(2);
  if (isArray(kind)) z = clamped(2);
  return texelAt(s.image, index(0), index(1), z);
}

Pixel readPixel(const Sampling& s, Kind kind, const Lanes& coord) {
  if (!s.linear()) return widen(nearestTexel(s, kind, coord), s.build);
  const Taps x = linearTaps(s, 0, coord[0]);
  Taps y = linearTaps(s, 1, coord[1]);
  if (kind == Kind::image3d) {
    const Taps z = linearTaps(s, 2, coord[2]);
    const Pixel front = pixelInSlice(s, x, y, z.lower);
    return z.centreHit ? front : lerp(front, pixelInSlice(s, x, y, z.upper), z.weight);
  }
  if (s.border() && (kind == Kind::image1d || kind == Kind::array1d)) {
    if (x.lower < 0 && x.upper < 0) return {};
    // Here y has no say, not even a NaN: row 0 is taken as a centre hit.
    y = {0, 0, 0, true};
  }
  if (s.sampler.addressMode == clamp_repeat && !isArray(kind) && x.upper < x.lower) {
    // A wrap in x forces the y blend even at a row's centre. A finite pixel keeps its value, but
    // an infinite one becomes inf + 0 * (inf - inf), which is NaN.
    y.centreHit = false;
  }
  return pixelInSlice(s, x, y, isArray(kind) ? layerIndex(s, coord[2]) : 0);
}

Quad readQuad(const Sampling& s, const Lanes& x, const Lanes& y) {
  const auto needsBlend = [&](int axis, const Lanes& coords) {
    return std::any_of(coords.begin(), coords.end(),
                       [&](float coord) { return !linearTaps(s, axis, coord).centreHit; });
  };
  // One lane off centre makes all four lanes blend, so a centred lane can differ from its
  // one-pixel read where a texel is infinite.
  const bool blendX = needsBlend(0, x), blendY = needsBlend(1, y);
  Quad quad;
  for (int k = 0; k < 4; ++k) {
    quad[k] = s.linear()
                  ? bilinear(s, linearTaps(s, 0, x[k]), linearTaps(s, 1, y[k]), blendX, blendY)
                  : readPixel(s, Kind::image2d, {x[k], y[k]});
  }
  return quad;
}

Quad readQuad(const Sampling& s, const Lanes& x, const Lanes& y, const Lanes& z) {
  Quad quad;
  for (int k = 0; k < 4; ++k) {
    const auto slice = [&](int64_t index) {
      // No blend is skipped in a 3D quad, and a slice outside the image is blended as zeros, where
      // pixelInSlice returns zeros at once.
      return bilinear(s, linearTaps(s, 0, x[k]), linearTaps(s, 1, y[k]), true, true, index);
    };
    const Taps depth = linearTaps(s, 2, z[k]);
    quad[k] = s.linear() ? lerp(slice(depth.lower), slice(depth.upper), depth.weight)
                         : readPixel(s, Kind::image3d, {x[k], y[k], z[k]});
  }
  return quad;
}

}  // namespace half_rgba::model
