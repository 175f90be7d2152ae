// What the workloads read, and where. Every pass makes a tile of 512 x 64 pixels.
#pragma once

#include <vector>

#include "host/runtime.h"

namespace half_rgba::bench {

constexpr int kTileWidth = 512;
constexpr int kTileHeight = 64;
constexpr size_t kTilePixels = size_t{kTileWidth} * kTileHeight;

/// This thread's tile of float colours, aligned to a cache line.
Float4* tile();

enum class Scene {
  plain,      ///< 1032 x 136.
  subnormal,  ///< The same size, with nothing but subnormal halves.
  roomy,      ///< 1544 x 520, for steps that would leave the plain image.
  huge,       ///< 8192 x 4096, which is 256 MiB.
  volume,     ///< 72 x 40 x 32.
};

/// Made on first use.
const ImageDescriptor& imageOf(Scene scene);

/// How many different tiles the passes go through, so that a huge image never stays in a cache.
int tileCount(Scene scene);

/// Pixel i of row j lies at origin + i * step + j * rowStep.
struct Affine {
  Float4 origin;
  Float4 step;
  Float4 rowStep;

  /// The same pattern, moved to the place of the scene's n-th tile.
  [[nodiscard]] Affine inTile(int n) const;
};

/// The coordinates of one or more tiles, both axis by axis and pixel by pixel.
struct Coordinates {
  std::vector<float> x, y, z;
  std::vector<Float4> xyz;

  void add(Float4 coord);
};

Coordinates gridOf(const Affine& affine);
Coordinates withQuadsReversed(const Coordinates& coords);
Coordinates scatteredIn(Scene scene);

}  // namespace half_rgba::bench
