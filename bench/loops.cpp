// Compiled twice: with AVX and without.
#include "bench/loops.h"

#include <string.h>

namespace half_rgba::bench {
namespace {

// Copying the bytes lets a vector be loaded from any float or Float4 address, whatever its
// alignment, without breaking the aliasing rules.
template <class Vector>
Vector load(const void* from) {
  Vector vector;
  memcpy(&vector, from, sizeof vector);
  return vector;
}

void store(Float4* to, FourPixels pixels) { memcpy(to, &pixels, sizeof pixels); }

void readFour(FourWideRead* read, const ImageDescriptor* desc, const float* x, const float* y,
              size_t count, Float4* out) {
  // The count must be a multiple of four: a count of 6 would still read and write 8 pixels.
  for (size_t i = 0; i < count; i += 4)
    store(out + i, read(desc, load<Float4>(x + i), load<Float4>(y + i)));
}

void readFour3d(FourWideRead3d* read, const ImageDescriptor* desc, const float* x, const float* y,
                const float* z, size_t count, Float4* out) {
  for (size_t i = 0; i < count; i += 4) {
    store(out + i, read(desc, load<Float4>(x + i), load<Float4>(y + i), load<Float4>(z + i)));
  }
}

void readEight(EightWideRead* read, const ImageDescriptor* desc, const float* x, const float* y,
               size_t count, Float4* out) {
  for (size_t i = 0; i < count; i += 8) {
    read(reinterpret_cast<EightPixels*>(out + i), desc, load<Float8>(x + i), load<Float8>(y + i));
  }
}

void writeEight(EightWideWrite* write, const ImageDescriptor* desc, int32_t y, const Float4* colors,
                int32_t count) {
  // Each load takes two colours, so the four of them cover pixels x to x + 7.
  for (int32_t x = 0; x < count; x += 8, colors += 8) {
    write(desc, load<Float8>(colors), load<Float8>(colors + 2), load<Float8>(colors + 4),
          load<Float8>(colors + 6), Int4{x, y});
  }
}

}  // namespace

#ifdef __AVX__
// The extern declaration in the header gives this constant external linkage, which constexpr alone
// would not. The loops stay in the unnamed namespace, so the linker cannot mix up the two builds
// of them.
constexpr Loops kAvxLoops = {readFour, readFour3d, readEight, writeEight};
#else
constexpr Loops kSseLoops = {readFour, readFour3d, readEight, writeEight};
#endif

}  // namespace half_rgba::bench
