/*
 * Supplies the images, the tile and the coordinates that passes work on. Images are filled from a
 * fixed seed and kept for the whole process, while each thread has a tile of its own. Coordinates
 * are stored in tile order, row after row for a grid, so that a pass can take a whole tile from
 * them at an offset.
 */
#include "bench/scene.h"

#include <map>
#include <memory>
#include <random>

namespace half_rgba::bench {
namespace {

// The descriptor points into the vector, so a copy of an Image would still describe the original's
// texels.
struct Image {
  std::vector<uint16_t> halves;
  ImageDescriptor desc{};

  explicit Image(Scene scene) {
    host::Extent extent = {1032, 136, 1};
    if (scene == Scene::roomy) extent = {1544, 520, 1};
    if (scene == Scene::huge) extent = {8192, 4096, 1};
    if (scene == Scene::volume) extent = {72, 40, 32};
    halves.resize(size_t{4} * extent[0] * extent[1] * extent[2]);
    std::minstd_rand random(1);
    for (uint16_t& half : halves) {
      // Subnormal halves run from 1 to 0x3FF, leaving out zero. The others run from 0x2000 to
      // 0x3BFF, which is 1/128 to just below 1.
      half = scene == Scene::subnormal ? 1 + random() % 0x3FF : 0x2000 + random() % 0x1C00;
    }
    desc = host::describeImage(halves.data(), extent);
  }
};

}  // namespace

Float4* tile() {
  struct alignas(64) Tile {
    std::array<Float4, kTilePixels> pixels;
  };
  thread_local const auto storage = std::make_unique<Tile>();
  return storage->pixels.data();
}

const ImageDescriptor& imageOf(Scene scene) {
  static std::map<Scene, Image> images;
  // The image is built in place, and only if the key is missing. Map nodes do not move, so the
  // reference stays valid when other scenes are added.
  return images.try_emplace(scene, scene).first->second.desc;
}

// These tiles cover 7680 x 4032 texels, which leaves a margin of 512 columns and 64 rows for
// origins and steps that reach beyond a tile.
int tileCount(Scene scene) { return scene == Scene::huge ? 15 * 63 : 1; }

Affine Affine::inTile(int n) const {
  // Tile 16 is the second of the second row, so its corner is (512, 64).
  const Int4 corner = {n % 15 * kTileWidth, n / 15 * kTileHeight};
  return {origin + __builtin_convertvector(corner, Float4), step, rowStep};
}

void Coordinates::add(Float4 coord) {
  x.push_back(coord[0]);
  y.push_back(coord[1]);
  z.push_back(coord[2]);
  xyz.push_back(coord);
}

Coordinates gridOf(const Affine& affine) {
  Coordinates grid;
  for (int j = 0; j < kTileHeight; ++j) {
    for (int i = 0; i < kTileWidth; ++i) {
      grid.add(affine.origin + affine.step * static_cast<float>(i) +
               affine.rowStep * static_cast<float>(j));
    }
  }
  return grid;
}

Coordinates withQuadsReversed(const Coordinates& coords) {
  Coordinates reversed;
  // The exclusive or stays within a quad: 4, 5, 6, 7 become 7, 6, 5, 4. The number of pixels must
  // be a multiple of four.
  for (size_t i = 0; i < coords.xyz.size(); ++i) reversed.add(coords.xyz[i ^ 3]);
  return reversed;
}

Coordinates scatteredIn(Scene scene) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> unit;
  Coordinates scattered;
  // The huge scene gets 64 tiles of coordinates, about two million; the others get one.
  for (size_t i = 0; i < kTilePixels * std::min(tileCount(scene), 64); ++i) {
    scattered.add(imageOf(scene).size * Float4{unit(random), unit(random), unit(random)});
  }
  return scattered;
}

}  // namespace half_rgba::bench
