/*
 * Runs one write of the library on a small buffer and compares the whole buffer, byte by byte,
 * with one filled by the model. checkWrite gives both the same background, uses the order of the
 * Write values to choose a single-pixel, group or run call, and then has writeByModel encode the
 * same colours. Bytes outside the written texels must match too, which exposes stray stores within
 * the buffer. Groups and runs take their colours from guarded memory.
 */
#include "tests/harness/writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <sstream>

namespace half_rgba::test {
namespace {

namespace i = interleaved;
namespace t = transposed;
using enum Write;

/// Where every write starts. A 2D write must not look at z.
constexpr Int4 kCoord = {2, 1, 1, 77};

bool is3d(Write write) { return write == pixel3d || write == signed3d || write == unsigned3d; }
bool takesIntegers(Write write) { return write >= signed2d && write <= unsigned3d; }

Layout layoutOf(Write write) {
  return write == four || write == eight || write == run ? Layout::interleaved : Layout::transposed;
}

/// The colours as the write takes them, ending at an unmapped page as nearly as alignment allows:
/// one array of pixels, or four planes.
class Source {
 public:
  Source(const Pixels& colors, Layout layout) {
    const size_t count = colors.size();
    for (size_t c = 0; c < 4; ++c) {
      // Six interleaved pixels take 24 floats and end exactly at the guard. As planes they take 8
      // floats each, the last two unused, so that a plane starts on a 16-byte boundary.
      const size_t floats = layout == Layout::interleaved ? 4 * count : (count + 3) / 4 * 4;
      arrays_[c] = reinterpret_cast<float*>(memory()[c].end()) - floats;
    }
    for (size_t k = 0; k < 4 * count; ++k) {
      float* const at = layout == Layout::interleaved ? arrays_[0] + k : arrays_[k % 4] + k / 4;
      std::memcpy(at, &colors[k / 4][k % 4], sizeof(float));
    }
  }

  [[nodiscard]] const float* plane(int c) const { return arrays_[c]; }
  [[nodiscard]] const Float4* vectors(int c = 0) const {
    return reinterpret_cast<const Float4*>(arrays_[c]);
  }

 private:
  // Shared by the sources of a thread: a new Source may overwrite the colours of the one before,
  // so two must not be in use together.
  static const std::array<GuardedMemory, 4>& memory() {
    constexpr size_t kBytes = 1 << 16;
    thread_local const std::array<GuardedMemory, 4> arrays = {
        GuardedMemory(kBytes), GuardedMemory(kBytes), GuardedMemory(kBytes), GuardedMemory(kBytes)};
    return arrays;
  }

  std::array<float*, 4> arrays_{};
};

void writePixel(const host::Runtime& runtime, Write write, const ImageDescriptor& desc,
                const Pixel& color, uint8_t* texel) {
  const auto floats = std::bit_cast<Float4>(color);
  const auto ints = std::bit_cast<Int4>(color);
  switch (write) {
    case pixel2d: return runtime.entry(t::write_2d_fi)(&desc, floats, kCoord);
    case pixel3d: return runtime.entry(t::write_3d_fi)(&desc, floats, kCoord);
    case signed2d: return runtime.entry(t::write_2d_ii)(&desc, ints, kCoord);
    case signed3d: return runtime.entry(t::write_3d_ii)(&desc, ints, kCoord);
    case unsigned2d: return runtime.entry(t::write_2d_ui)(&desc, ints, kCoord);
    case unsigned3d: return runtime.entry(t::write_3d_ui)(&desc, ints, kCoord);
    default: {
      // The colour starts one byte past a 16-byte boundary, so the conversion has to accept an
      // unaligned source.
      alignas(16) std::array<uint8_t, sizeof color + 1> unaligned{};
      std::memcpy(&unaligned[1], &color, sizeof color);
      runtime.entry(t::convert_pixel)(&unaligned[1], reinterpret_cast<HalfTexel*>(texel),
                                      desc.floatToHalfConstants);
    }
  }
}

void writeGroup(const host::Runtime& runtime, const WriteCase& c, const ImageDescriptor& desc) {
  const bool planes = layoutOf(c.write) == Layout::transposed;
  const Source source(c.colors, layoutOf(c.write));
  // For k = 2 and half = 1 this is channel 2 of pixels 4 to 7 from planes, or pixel 6 when
  // interleaved.
  const auto argument = [&](int k, int half) {
    return planes ? source.vectors(k)[half] : source.vectors()[4 * half + k];
  };
  if (c.colors.size() == 4) {
    return runtime.entry(planes ? t::write4_2d_fi : i::write4_2d_fi)(
        &desc, argument(0, 0), argument(1, 0), argument(2, 0), argument(3, 0), kCoord);
  }
  std::array<Float4, 8> halves{};
  for (int k = 0; k < 8; ++k) halves[k] = argument(k / 2, k % 2);
  runtime.calls().writeEight(runtime.entry(planes ? t::write8_2d_fi : i::write8_2d_fi), &desc,
                             reinterpret_cast<const float*>(halves.data()), kCoord);
}

int writeRun(const host::Runtime& runtime, const WriteCase& c, const ImageDescriptor& desc) {
  const Source source(c.colors, layoutOf(c.write));
  if (c.write == run) {
    return runtime.entry(i::write_array_2d_fi)(&desc, kCoord[0], kCoord[1], c.colors.size(),
                                               source.vectors());
  }
  return runtime.entry(c.write == runTransposed ? t::write_array_2d_fi : t::write8_array_2d_fi)(
      &desc, kCoord[0], kCoord[1], c.colors.size(), source.plane(0), source.plane(1),
      source.plane(2), source.plane(3));
}

// Picks the encoder that a pixel is held to. A run splits into a head that reaches a 16-byte
// boundary, whole quads, and a tail; head and tail use the pixel encoder. With 11 pixels
// misaligned by 8, pixel 0 is the head, 1 to 8 are quads, and 9 and 10 are the tail. If the
// misalignment is no multiple of 8, skipping texels cannot reach the boundary, so the whole run
// counts as head.
model::Encoder encoderOf(const WriteCase& c, host::BuildVariant build, size_t pixel) {
  bool inGroup = c.write >= four;
  if (c.write >= run) {
    const size_t count = c.colors.size();
    const size_t head = std::min(count, c.misalignment % 8 != 0 ? count : c.misalignment / 8 % 2);
    inGroup = pixel >= head && pixel < head + (count - head) / 4 * 4;
  }
  return inGroup ? model::quadEncoder(build, layoutOf(c.write)) : model::pixelEncoder(build);
}

void writeByModel(const WriteCase& c, host::BuildVariant build, uint8_t* start) {
  for (size_t k = 0; k < 4 * c.colors.size(); ++k) {
    float value = c.colors[k / 4][k % 4];
    // The colour's bits are the integer, so a pattern of 3 means 3.0. Unsigned writes are held to
    // the signed reading too.
    if (takesIntegers(c.write)) value = static_cast<float>(std::bit_cast<int32_t>(value));
    const uint16_t half = model::encode(value, encoderOf(c, build, k / 4), c.constants);
    std::memcpy(start + 2 * k, &half, sizeof half);
  }
}

}  // namespace

size_t pixelsTaken(Write write, size_t runLength) {
  if (write >= run) return runLength;
  if (write >= eight) return 8;
  return write >= four ? 4 : 1;
}

Complaint checkWrite(const host::Runtime& runtime, const WriteCase& c) {
  // Pitches are multiples of 16, so the first texel written is as misaligned as the image.
  const auto width = static_cast<int32_t>(c.colors.size() / 2 * 2 + 6);
  const uint64_t rowPitch = width * sizeof(HalfTexel) + 16, slicePitch = 2 * rowPitch + 32;
  // For 5 pixels the width is 10, the row pitch 96 and the slice pitch 224, so a 2D write starts
  // 112 bytes past the misalignment and a 3D one 336. A 2D write that used z would land a slice
  // too far and differ.
  const size_t start =
      c.misalignment + size_t{8} * kCoord[0] + rowPitch + (is3d(c.write) ? slicePitch : 0);
  std::vector<uint8_t> actual(c.misalignment + 2 * slicePitch, 0xA5), expected = actual;
  ImageDescriptor desc =
      host::describeImage(&actual[c.misalignment], {width, 2, 2}, rowPitch, slicePitch);
  desc.floatToHalfConstants = c.constants.anchor();

  if (c.write < four) {
    writePixel(runtime, c.write, desc, c.colors[0], &actual[start]);
  } else if (c.write < run) {
    writeGroup(runtime, c, desc);
  } else if (writeRun(runtime, c, desc) != 1) {
    return "a run write did not return 1";
  }
  writeByModel(c, runtime.build(), &expected[start]);

  const auto [got, wanted] = std::ranges::mismatch(actual, expected);
  if (got == actual.end()) return {};
  // Counted from the first texel written, so a stray store before it gives a negative number.
  const ptrdiff_t byte = got - actual.begin() - static_cast<ptrdiff_t>(start);
  std::ostringstream text;
  text << host::nameOf(runtime.build()) << ", write " << static_cast<int>(c.write) << " of "
       << c.colors.size() << " pixels, misaligned by " << c.misalignment << ": byte " << byte
       << " is " << +*got << " instead of " << +*wanted;
  if (byte >= 0 && byte / 8 < std::ssize(c.colors)) {
    // Byte 13 belongs to channel 2 of pixel 1. Hexadecimal shows the colour without rounding.
    text << ", for " << std::hexfloat << c.colors[byte / 8][byte / 2 % 4];
  }
  return text.str();
}

}  // namespace half_rgba::test
