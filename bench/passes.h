// The ways of making one tile with the library.
#pragma once

#include "bench/workloads.h"

namespace half_rgba::bench {

/// Writes the tile `width` pixels at a time: 1, 4, 8, or a whole row as a run.
Pass writePass(const host::Runtime& runtime, Layout layout, int width);

/// Reads the tile `width` pixels at a time: 1, 4 or 8.
Pass readPass(const host::Runtime& runtime, Scene scene, SamplerIndex index, Layout layout,
              int width, const Coordinates& coords);

/// Reads each row of the tile in spans of `length` pixels.
Pass spanPass(const host::Runtime& runtime, Scene scene, SamplerIndex sampler, Layout layout,
              int length, const Affine& affine);

/// Widens the texels that a copy from (2, 2) reads, and does nothing else.
Pass barePass();

}  // namespace half_rgba::bench
