// Calls one write and holds every byte of the image, and around it, to the model.
#pragma once

#include "tests/harness/reader.h"

namespace half_rgba::test {

enum class Write {
  pixel2d,
  pixel3d,
  signed2d,
  signed3d,
  unsigned2d,
  unsigned3d,
  conversion,
  four,
  fourTransposed,
  eight,
  eightTransposed,
  run,
  runTransposed,
  runTransposedAgain,  ///< The second slot of the transposed run write.
};

constexpr int kWriteCount = static_cast<int>(Write::runTransposedAgain) + 1;

/// How many pixels the write takes, or `runLength` if it takes any number.
size_t pixelsTaken(Write write, size_t runLength);

struct WriteCase {
  Write write;
  Pixels colors;            ///< For an integer write, the bits of integers.
  size_t misalignment = 0;  ///< Of the image's first texel, in bytes.
  FloatToHalfConstants constants = {};
};

Complaint checkWrite(const host::Runtime& runtime, const WriteCase& c);

}  // namespace half_rgba::test
