// What the library must compute, as plain scalar code that shares nothing with it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/runtime.h"

namespace half_rgba::model {

using host::BuildVariant;

using Pixel = std::array<float, 4>;
using Texel = std::array<uint16_t, 4>;
using Quad = std::array<Pixel, 4>;
using Lanes = std::array<float, 4>;

// Conversions.

float widen(uint16_t half, BuildVariant build);

enum class Encoder { onePixel, fourWide, hardware };

Encoder pixelEncoder(BuildVariant build);
Encoder quadEncoder(BuildVariant build, Layout layout);
uint16_t encode(float value, Encoder encoder, const FloatToHalfConstants& constants);

// Reads.

struct Image {
  uint8_t* bytes;
  host::Extent extent;
  uint64_t rowPitch;
  uint64_t slicePitch;

  [[nodiscard]] uint8_t* at(int64_t x, int64_t y, int64_t z = 0) const {
    return bytes + 8 * x + rowPitch * y + slicePitch * z;
  }
};

/// An image, read through one sampler of one build.
struct Sampling {
  Image image;
  BuildVariant build;
  Sampler sampler;

  [[nodiscard]] bool border() const { return sampler.addressMode == AddressMode::clamp; }
  [[nodiscard]] bool linear() const { return sampler.filterMode == FilterMode::linear; }
  [[nodiscard]] bool normalized() const { return sampler.normalizedCoords == Coords::normalized; }
};

enum class Kind { image1d, image2d, image3d, array1d, array2d };

/// The two taps of an axis. A negative index is outside the image.
struct Taps {
  int64_t lower;
  int64_t upper;
  float weight;
  bool centreHit;
};

Taps linearTaps(const Sampling& s, int axis, float coord);

/// The texel, widened, or zeros where an index is outside the image.
Pixel pixelAt(const Sampling& s, int64_t x, int64_t y, int64_t z = 0);

/// The blend along x and then y of one slice, leaving out the blends that are not asked for.
Pixel bilinear(const Sampling& s, const Taps& x, const Taps& y, bool blendX, bool blendY,
               int64_t z = 0);

Texel nearestTexel(const Sampling& s, Kind kind, const Lanes& coord);
Texel nearestTexel(const Sampling& s, Kind kind, const std::array<int32_t, 4>& coord);
Pixel widen(const Texel& texel, BuildVariant build);

Pixel readPixel(const Sampling& s, Kind kind, const Lanes& coord);
Quad readQuad(const Sampling& s, const Lanes& x, const Lanes& y);
Quad readQuad(const Sampling& s, const Lanes& x, const Lanes& y, const Lanes& z);

struct Span {
  int32_t firstIndex;
  size_t pixelCount;
  Lanes origin;
  Lanes step;

  [[nodiscard]] size_t quadCount() const { return (pixelCount + 3) / 4; }
};

/// The pixels of all whole quads of the span.
std::vector<Pixel> readSpan(const Sampling& s, Layout layout, const Span& span);

}  // namespace half_rgba::model
