// The calls whose form depends on the register width of the build, behind signatures that do not.
#pragma once

#include "half_rgba/calling_forms.h"

namespace half_rgba::host {

struct WideCalls {
  /// Both store 16 floats at `result`.
  void (*readFour)(FourWideRead* entry, const ImageDescriptor* desc, Float4 x, Float4 y,
                   float* result);
  void (*readFour3d)(FourWideRead3d* entry, const ImageDescriptor* desc, Float4 x, Float4 y,
                     Float4 z, float* result);
  /// `x` and `y` hold 8 floats each.
  EightPixels* (*readEight)(EightWideRead* entry, EightPixels* resultPointer,
                            const ImageDescriptor* desc, const float* x, const float* y);
  /// `colors` holds the 8 floats of c0, then those of c1, c2 and c3.
  void (*writeEight)(EightWideWrite* entry, const ImageDescriptor* desc, const float* colors,
                     Int4 coord);
};

extern const WideCalls kSseCalls;
extern const WideCalls kAvxCalls;

}  // namespace half_rgba::host
