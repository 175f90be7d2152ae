/*
 * Makes closures that fill or consume one tile per call, through a runtime's entries or, for the
 * bare loop, with F16C intrinsics alone. The scene's image is looked up when a pass is prepared,
 * but the tile is fetched inside the call, because it belongs to the calling thread. Write and
 * read passes keep a reference to the runtime, and read passes also one to the coordinates, so
 * these must outlive them.
 */
#include "bench/passes.h"

#include <immintrin.h>

#include <memory>

#include "bench/loops.h"

namespace half_rgba::bench {
namespace {

// A Float8 passed by value travels differently with AVX than without, so a loop has to be compiled
// the same way as the entry it calls.
const Loops& loopsFor(const host::Runtime& runtime) {
  return host::usesAvx(runtime.build()) ? kAvxLoops : kSseLoops;
}

template <class Region>
Region in(Layout layout, Region interleavedRegion, Region transposedRegion) {
  return layout == Layout::interleaved ? interleavedRegion : transposedRegion;
}

/// A row of the tile holds its pixels, or their four planes one after another.
float* planeOf(Float4* row, size_t channel) {
  // A row has 2048 floats, so plane 3 starts at float 1536 and ends exactly with the row.
  return reinterpret_cast<float*>(row) + channel * kTileWidth;
}

void writeRow(const host::Runtime& runtime, const ImageDescriptor* desc, Layout layout, int width,
              int y, Float4* row) {
  // Single writes go through the transposed entry whatever the layout is.
  if (width == 1) {
    const auto write = runtime.entry(transposed::write_2d_fi);
    for (int x = 0; x < kTileWidth; ++x) write(desc, row[x], Int4{x, y});
  } else if (width == 4) {
    const auto write =
        runtime.entry(in(layout, interleaved::write4_2d_fi, transposed::write4_2d_fi));
    for (int x = 0; x < kTileWidth; x += 4)
      write(desc, row[x], row[x + 1], row[x + 2], row[x + 3], Int4{x, y});
  } else if (width == 8) {
    loopsFor(runtime).writeEight(
        runtime.entry(in(layout, interleaved::write8_2d_fi, transposed::write8_2d_fi)), desc, y,
        row, kTileWidth);
  } else if (layout == Layout::interleaved) {
    runtime.entry(interleaved::write_array_2d_fi)(desc, 0, y, kTileWidth, row);
  } else {
    runtime.entry(transposed::write_array_2d_fi)(desc, 0, y, kTileWidth, planeOf(row, 0),
                                                 planeOf(row, 1), planeOf(row, 2), planeOf(row, 3));
  }
}

// The attribute allows these instructions in this function whatever the file is compiled for, so
// the caller must know that the processor has them.
[[gnu::target("avx,f16c")]] void widenRow(const HalfTexel* texels, Float4* out) {
  // Two texels are eight halves, or 128 bits, and widen to the eight floats of two pixels.
  for (int i = 0; i < kTileWidth; i += 2) {
    const __m128i halves = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i));
    _mm256_storeu_ps(reinterpret_cast<float*>(out + i), _mm256_cvtph_ps(halves));
  }
}

}  // namespace

Pass writePass(const host::Runtime& runtime, Layout layout, int width) {
  // The factor runs from 1 to 97 and starts again: the first lane is 9.7 at pixel 96 and 0.1 at
  // pixel 97.
  for (size_t i = 0; i < kTilePixels; ++i)
    tile()[i] = Float4{0.1F, 0.2F, 0.3F, 0.4F} * static_cast<float>(1 + i % 97);
  return [=, &runtime, texels = std::make_shared<std::vector<HalfTexel>>(kTilePixels)](int) {
    const ImageDescriptor image = host::describeImage(texels->data(), {kTileWidth, kTileHeight, 1});
    Float4* row = tile();
    for (int y = 0; y < kTileHeight; ++y, row += kTileWidth)
      writeRow(runtime, &image, layout, width, y, row);
  };
}

Pass readPass(const host::Runtime& runtime, Scene scene, SamplerIndex index, Layout layout,
              int width, const Coordinates& coords) {
  return [=, &runtime, desc = &imageOf(scene), &c = coords](int pass) {
    const Sampler sampler = samplerAt(index);
    // Passes take the coordinates tile by tile and wrap: with 64 tiles, pass 65 starts at pixel
    // 32768. The size must be a nonzero multiple of a tile, or the loops would run past the end.
    const size_t at = pass * kTilePixels % c.x.size();
    Float4* const out = tile();
    const Loops& loops = loopsFor(runtime);
    if (width == 1) {
      const auto read = runtime.entry(
          scene == Scene::volume ? transposed::read_3d_ff : transposed::read_2d_ff, sampler);
      const Float4* const xyz = &c.xyz[at];
      for (size_t i = 0; i < kTilePixels; ++i) out[i] = read(desc, xyz[i]);
    } else if (scene == Scene::volume) {
      // A volume takes the four-wide loop for every width other than 1.
      const auto block = in(layout, interleaved::read4_3d_ff, transposed::read4_3d_ff);
      loops.readFour3d(runtime.entry(block, sampler), desc, &c.x[at], &c.y[at], &c.z[at],
                       kTilePixels, out);
    } else if (width == 4) {
      const auto block = in(layout, interleaved::read4_2d_ff, transposed::read4_2d_ff);
      loops.readFour(runtime.entry(block, sampler), desc, &c.x[at], &c.y[at], kTilePixels, out);
    } else {
      const auto block = in(layout, interleaved::read8_2d_ff, transposed::read8_2d_ff);
      loops.readEight(runtime.entry(block, sampler), desc, &c.x[at], &c.y[at], kTilePixels, out);
    }
  };
}

Pass spanPass(const host::Runtime& runtime, Scene scene, SamplerIndex sampler, Layout layout,
              int length, const Affine& affine) {
  // Both entries are looked up once, here, which keeps the lookup out of the passes.
  const auto toPixels = runtime.entry(interleaved::read_array_2d_ff, samplerAt(sampler));
  const auto toPlanes = runtime.entry(transposed::read_array_2d_ff, samplerAt(sampler));
  return [=, desc = &imageOf(scene)](int pass) {
    const Affine a = affine.inTile(pass % tileCount(scene));
    Float4* row = tile();
    for (int j = 0; j < kTileHeight; ++j, row += kTileWidth) {
      const Float4 origin = a.origin + a.rowStep * static_cast<float>(j);
      // The length must divide 512, or the last span would leave the row. Spans of one row share
      // its origin and differ in their first index.
      for (int i = 0; i < kTileWidth; i += length) {
        if (layout == Layout::interleaved) {
          toPixels(desc, i, length, row + i, origin, a.step);
        } else {
          toPlanes(desc, i, length, planeOf(row, 0) + i, planeOf(row, 1) + i, planeOf(row, 2) + i,
                   planeOf(row, 3) + i, origin, a.step);
        }
      }
    }
  };
}

Pass barePass() {
  return [&image = imageOf(Scene::plain)](int) {
    const ptrdiff_t width = image.maxIndex[0] + 1;
    Float4* const out = tile();
    // Pixel (0, 0) comes from texel 2 * 1032 + 2 = 2066, which is where an origin of (2.5, 2.5)
    // lies.
    for (ptrdiff_t j = 0; j < kTileHeight; ++j)
      widenRow(image.texels + (j + 2) * width + 2, out + j * kTileWidth);
  };
}

}  // namespace half_rgba::bench
