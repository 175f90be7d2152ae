// The loops that a kernel would run, for each register width. `count` is a number of pixels.
#pragma once

#include "half_rgba/calling_forms.h"

namespace half_rgba::bench {

struct Loops {
  void (*readFour)(FourWideRead* read, const ImageDescriptor* desc, const float* x, const float* y,
                   size_t count, Float4* out);
  void (*readFour3d)(FourWideRead3d* read, const ImageDescriptor* desc, const float* x,
                     const float* y, const float* z, size_t count, Float4* out);
  void (*readEight)(EightWideRead* read, const ImageDescriptor* desc, const float* x,
                    const float* y, size_t count, Float4* out);
  void (*writeEight)(EightWideWrite* write, const ImageDescriptor* desc, int32_t y,
                     const Float4* colors, int32_t count);
};

extern const Loops kSseLoops;
extern const Loops kAvxLoops;

}  // namespace half_rgba::bench
