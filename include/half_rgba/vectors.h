// The vector values that entries take and return.
#pragma once

#include <stdint.h>

#ifndef __clang__
#error "half_rgba needs Clang: other compilers do not return FourPixels in registers"
#endif

namespace half_rgba {

using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

/// Travels in one ymm register in the AVX builds, and on the stack in the SSE builds.
using Float8 = float __attribute__((vector_size(32)));

/// What an integer read returns: the four half patterns of a texel, zero-extended, not converted.
using RawHalfBits = Int4;

/// R, G, B, A of pixel 0, then of pixels 1, 2 and 3. Returned in ymm0-1 by the AVX builds and in
/// xmm0-3 by the SSE builds; a struct would be returned through memory instead.
using FourPixels = float __attribute__((vector_size(64)));

/// R of pixels 0 to 3, then their G, B and A. Returned like FourPixels.
using FourPixelsTransposed = FourPixels;

/// R, G, B, A of pixel 0, then of pixels 1 to 7.
struct EightPixels {
  Float4 vectors[8];
};

/// R of pixels 0 to 7, then their G, B and A.
using EightPixelsTransposed = EightPixels;

}  // namespace half_rgba
