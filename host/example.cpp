// Paints a small image through the write entries, reads it back magnified and past its edges under
// both filters and the four bounded address modes, and saves the eight results as one picture.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <vector>

#include "host/runtime.h"

namespace half_rgba::host {
namespace {

constexpr int kImageSize = 8;
// The three units of coordinate span 216 pixels, so the image covers 72 pixels of a panel each way
// and one texel covers 9.
constexpr int kPanelSize = 216;
constexpr int kMargin = 8;

/// A panel shows the normalized coordinates from -1 to 2 on both axes.
constexpr float kStep = 3.0F / kPanelSize;
// Half a step in, so that samples lie at pixel centres: pixel 0 is at -1 + 1/144, pixel 72 is the
// first inside the image at 1/144, and pixel 215 is at 2 - 1/144.
constexpr float kOrigin = -1.0F + kStep / 2;

// The order here sets the rows, and that of the address modes the columns. The legend that run()
// prints repeats both orders by hand, so change them together.
constexpr std::array kFilters = {FilterMode::nearest, FilterMode::linear};
constexpr std::array kAddressModes = {AddressMode::clamp, AddressMode::clamp_edge,
                                      AddressMode::clamp_repeat,
                                      AddressMode::clamp_mirrored_repeat};

struct Options {
  // Left empty without --build; run() then asks bestBuild().
  std::optional<BuildVariant> build;
  // Evaluated as soon as an Options is made, before --library can replace it.
  std::string library = defaultLibraryPath();
  std::string output = "samplers.png";
};

// Takes the words in pairs of option and value, so a repeated option keeps its last value.
Options parseOptions(const std::vector<std::string>& words) {
  Options options;
  for (size_t i = 0; i < words.size(); i += 2) {
    // False for a last option without a value, which then ends in the throw below instead of
    // reading past the end.
    const bool hasValue = i + 1 < words.size();
    if (hasValue && words[i] == "--build") {
      options.build = buildNamed(words[i + 1]);
    } else if (hasValue && words[i] == "--library") {
      options.library = words[i + 1];
    } else if (hasValue && words[i] == "--output") {
      options.output = words[i + 1];
    } else {
      throw std::runtime_error("the options are --build NAME, --library FILE and --output FILE");
    }
  }
  return options;
}

/// A white F, which shows every mirroring, on a gradient.
void paint(const Runtime& runtime, const ImageDescriptor& image) {
  // Each row needs kImageSize characters, as at() checks the row but the index into its
  // string_view is unchecked.
  constexpr std::array<std::string_view, kImageSize> kLetter = {"        ", "  ####  ", "  #     ",
                                                                "  ###   ", "  #     ", "  #     ",
                                                                "  #     ", "        "};
  const auto write = runtime.entry(transposed::write_2d_fi);
  for (int y = 0; y < kImageSize; ++y) {
    for (int x = 0; x < kImageSize; ++x) {
      // Dividing by 7 rather than 8 makes the last texel reach exactly 1: red runs from 0.1 to
      // 0.95 and blue from 0.8 down to 0.2.
      const float across = static_cast<float>(x) / (kImageSize - 1);
      const float down = static_cast<float>(y) / (kImageSize - 1);
      const Float4 gradient = {0.1F + 0.85F * across, 0.2F + 0.55F * down, 0.8F - 0.6F * across, 1};
      write(&image, kLetter.at(y)[x] == '#' ? Float4{1, 1, 1, 1} : gradient, Int4{x, y});
    }
  }
}

/// Eight-bit RGB: a row of panels for each filter, a column for each address mode.
class Picture {
 public:
  // x and y count from the panel's own corner. Alpha is dropped, so the transparent border colour
  // (0, 0, 0, 0) shows as black.
  void set(int column, int row, int x, int y, Float4 color) {
    // Each panel brings one margin after it: column 1 starts at 8 + 224 = 232.
    const size_t left = kMargin + column * (kPanelSize + kMargin);
    const size_t top = kMargin + row * (kPanelSize + kMargin);
    for (int channel = 0; channel < 3; ++channel) {
      // Clamping comes first because a value outside 0 to 1 would not fit the byte. A channel of
      // 0.5 gives 127.5, which rounds to 128.
      bytes_[((top + y) * kWidth + left + x) * 3 + channel] =
          static_cast<uint8_t>(std::lround(std::clamp(color[channel], 0.0F, 1.0F) * 255));
    }
  }

  void save(const std::string& path) const {
    // The final 0 is the stride, which tells stb that rows are packed without padding. It returns
    // 0 on failure.
    if (stbi_write_png(path.c_str(), kWidth, kHeight, 3, bytes_.data(), 0) == 0) {
      throw std::runtime_error("cannot write " + path);
    }
  }

 private:
  // Four columns make 8 + 4 * 224 = 904 pixels, and two rows a height of 456.
  static constexpr int kWidth = kMargin + kAddressModes.size() * (kPanelSize + kMargin);
  static constexpr int kHeight = kMargin + kFilters.size() * (kPanelSize + kMargin);

  // Starts out white, which is what remains visible in the margins.
  std::vector<uint8_t> bytes_ = std::vector<uint8_t>(size_t{3} * kWidth * kHeight, 255);
};

void drawPanel(const Runtime& runtime, const ImageDescriptor& image, int column, int row,
               Picture& picture) {
  // The sampler is fixed for a whole panel, so its entry is looked up once, outside the loops.
  const auto read = runtime.entry(transposed::read_2d_ff,
                                  {Coords::normalized, kFilters.at(row), kAddressModes.at(column)});
  for (int y = 0; y < kPanelSize; ++y) {
    for (int x = 0; x < kPanelSize; ++x) {
      // The scalars apply to every lane, so lanes 2 and 3 hold kOrigin, not 0.
      const Float4 coord = kOrigin + kStep * Float4{static_cast<float>(x), static_cast<float>(y)};
      picture.set(column, row, x, y, read(&image, coord));
    }
  }
}

void run(const Options& options) {
  // Must outlive the entries taken from it, because its destructor closes the library that holds
  // their code.
  const Runtime runtime(options.build ? *options.build : bestBuild(), options.library);
  // The descriptor keeps only a bare pointer to these texels, so the vector must neither be
  // resized nor destroyed while the image is in use.
  std::vector<HalfTexel> texels(size_t{kImageSize} * kImageSize);
  const ImageDescriptor image = describeImage(texels.data(), {kImageSize, kImageSize, 1});
  paint(runtime, image);

  Picture picture;
  for (int row = 0; row < std::ssize(kFilters); ++row) {
    for (int column = 0; column < std::ssize(kAddressModes); ++column) {
      drawPanel(runtime, image, column, row, picture);
    }
  }
  picture.save(options.output);
  std::printf("Served by the %s build.\n", nameOf(runtime.build()).c_str());
  std::printf("Wrote %s\n", options.output.c_str());
  std::puts("  rows:    nearest, linear");
  std::puts("  columns: clamp to border, clamp to edge, repeat, mirrored repeat");
}

}  // namespace
}  // namespace half_rgba::host

int main(int argc, char** argv) {
  try {
    // Parsing stays inside the try block because it can throw, both for bad options and while
    // finding the default library.
    half_rgba::host::run(half_rgba::host::parseOptions({argv + 1, argv + argc}));
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "half_rgba_example: %s\n", error.what());
    return 1;
  }
}
