// The least a host does: load the library, describe an image, write it and read it back.
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "host/runtime.h"

using namespace half_rgba;

void run() {
  const host::Runtime runtime(host::bestBuild());
  std::vector<HalfTexel> texels(16);
  const ImageDescriptor image = host::describeImage(texels.data(), {4, 4, 1});

  const auto write = runtime.entry(transposed::write_2d_fi);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const Float4 color = {static_cast<float>(x) / 3, static_cast<float>(y) / 3, 0.5F, 1};
      write(&image, color, Int4{x, y});
    }
  }

  // Linear filtering halfway between the first two columns of row 1.
  const auto read = runtime.entry(
      transposed::read_2d_ff, {Coords::unnormalized, FilterMode::linear, AddressMode::clamp_edge});
  const Float4 color = read(&image, Float4{1.0F, 1.5F});
  std::printf("%s build: (%g, %g, %g, %g)\n", host::nameOf(runtime.build()).c_str(), color[0],
              color[1], color[2], color[3]);
}

int main() {
  try {
    run();
    return 0;
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "first_read: %s\n", error.what());
    return 1;
  }
}
