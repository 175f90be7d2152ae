// Compiled twice: with AVX and without.
#include "host/wide_calls.h"

#include <string.h>

namespace half_rgba::host {
namespace {

// Copying bytes lets callers pass floats without the 32-byte alignment that a Float8 load could
// assume.
Float8 loadEight(const float* lanes) {
  Float8 vector;
  memcpy(&vector, lanes, sizeof vector);
  return vector;
}

// The FourPixels result stays inside this function, since how it is returned depends on the
// register width; the caller only sees floats.
void readFour(FourWideRead* entry, const ImageDescriptor* desc, Float4 x, Float4 y, float* result) {
  const FourPixels pixels = entry(desc, x, y);
  memcpy(result, &pixels, sizeof pixels);
}

void readFour3d(FourWideRead3d* entry, const ImageDescriptor* desc, Float4 x, Float4 y, Float4 z,
                float* result) {
  const FourPixels pixels = entry(desc, x, y, z);
  memcpy(result, &pixels, sizeof pixels);
}

EightPixels* readEight(EightWideRead* entry, EightPixels* resultPointer,
                       const ImageDescriptor* desc, const float* x, const float* y) {
  return entry(resultPointer, desc, loadEight(x), loadEight(y));
}

void writeEight(EightWideWrite* entry, const ImageDescriptor* desc, const float* colors,
                Int4 coord) {
  // Reads 32 floats in all, 8 for each argument.
  entry(desc, loadEight(colors), loadEight(colors + 8), loadEight(colors + 16),
        loadEight(colors + 24), coord);
}

}  // namespace

#ifdef __AVX__
// Each compilation defines one of the two tables, so both objects must be linked. The header's
// extern declaration gives the constant external linkage.
constexpr WideCalls kAvxCalls = {readFour, readFour3d, readEight, writeEight};
#else
constexpr WideCalls kSseCalls = {readFour, readFour3d, readEight, writeEight};
#endif

}  // namespace half_rgba::host
