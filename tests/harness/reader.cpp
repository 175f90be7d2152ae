/*
 * Calls the library's reads on one image with one sampler and checks the results against the
 * model, where an empty string means agreement. Quads and spans are stored to memory, from which
 * pixelsOf rebuilds one pixel after another, so that a single compare serves both layouts. Spans
 * and eight-wide reads store into thread-local guarded outputs, which must be prepared before the
 * call and are searched for stray stores after it. The check methods pass their comparisons
 * through about, which adds the context.
 */
#include "tests/harness/reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace half_rgba::test {
namespace {

namespace t = transposed;

/// The one-pixel blocks of an image kind. Those of 1D kinds exist for floats only.
struct PixelBlocks {
  SamplerBlock<t::ReadFF> ff;
  std::optional<SamplerBlock<t::ReadFI>> fi = {};
  std::vector<SamplerBlock<t::ReadIF>> bitsAtFloats = {};
  std::vector<SamplerBlock<t::ReadII>> bitsAtInts = {};
};

// The rows are indexed by the value of kind, so they must stay in the enum's order; a value past
// the fifth row throws. The 1D rows give the float block alone, leaving fi empty and both vectors
// without elements.
const PixelBlocks& blocksOf(Kind kind) {
  static const std::array<PixelBlocks, 5> kBlocks = {{
      {t::read_1d_ff},
      {t::read_2d_ff,
       t::read_2d_fi,
       {t::read_2d_if, t::read_2d_uf},
       {t::read_2d_ii, t::read_2d_ui}},
      {t::read_3d_ff,
       t::read_3d_fi,
       {t::read_3d_if, t::read_3d_uf},
       {t::read_3d_ii, t::read_3d_ui}},
      {t::read_1d_arr_ff},
      {t::read_2d_arr_ff,
       t::read_2d_arr_fi,
       {t::read_2d_arr_if, t::read_2d_arr_uf},
       {t::read_2d_arr_ii, t::read_2d_arr_ui}},
  }};
  return kBlocks.at(static_cast<size_t>(kind));
}

std::string nameOf(Kind kind) {
  return std::array{"1D", "2D", "3D", "1D array", "2D array"}.at(static_cast<size_t>(kind));
}

std::string nameOf(Layout layout) {
  return layout == Layout::interleaved ? "interleaved" : "transposed";
}

std::ostream& operator<<(std::ostream& out, const Lanes& lanes) {
  return out << std::setprecision(9) << '(' << lanes[0] << ", " << lanes[1] << ", " << lanes[2]
             << ", " << lanes[3] << ')';
}

Float4 vector(const Lanes& lanes) { return std::bit_cast<Float4>(lanes); }

/// `count` pixels from floats that lie pixel after pixel, or in four planes of `count` each.
Pixels pixelsOf(const void* floats, size_t count, Layout layout) {
  Pixels pixels(count);
  for (size_t i = 0; i < count; ++i) {
    for (size_t c = 0; c < 4; ++c) {
      // With four pixels, channel 1 of pixel 2 is float 9 when interleaved and float 6 when
      // transposed.
      const size_t at = layout == Layout::interleaved ? 4 * i + c : c * count + i;
      std::memcpy(&pixels[i][c], static_cast<const char*>(floats) + 4 * at, 4);
    }
  }
  return pixels;
}

Complaint compareBits(RawHalfBits actual, const model::Texel& expected) {
  for (int c = 0; c < 4; ++c) {
    if (actual[c] != expected[c]) {
      return "half bits " + std::to_string(actual[c]) + " instead of " +
             std::to_string(expected[c]);
    }
  }
  return {};
}

/// One output of a span. It starts out as canaries, so a quad that is not stored shows too.
class Output {
 public:
  static constexpr size_t kMostBytes = 1 << 16;

  // Places the output, then paints it and its surroundings with canaries. It starts where the
  // pages start, unless it is moved to end at the guard, or moved by 16 bytes, which gives an
  // address that is a multiple of 16 but not of 32.
  float* prepare(size_t bytes, OutputPlacement placement) {
    if (bytes > kMostBytes) throw std::length_error("the span is too long for the harness");
    begin_ = memory_.begin();
    if (placement == OutputPlacement::beforeGuard) begin_ = memory_.end() - bytes;
    if (placement == OutputPlacement::alignedTo16Only) begin_ += 16;
    end_ = begin_ + bytes;
    std::fill(canariesBegin(), canariesEnd(), kCanary);
    return reinterpret_cast<float*>(begin_);
  }

  // Checks the canaries on both sides before handing over the bytes between them. Appending lets
  // the caller line up four planes in channel order, as pixelsOf expects. The bounds are those
  // left by the last prepare.
  void appendTo(std::vector<uint8_t>& bytes) const {
    const auto intact = [](uint8_t byte) { return byte == kCanary; };
    if (!std::all_of(canariesBegin(), begin_, intact) ||
        !std::all_of(end_, canariesEnd(), intact)) {
      throw std::runtime_error("a span stored outside its output");
    }
    bytes.insert(bytes.end(), begin_, end_);
  }

 private:
  static constexpr uint8_t kCanary = 0x5A;
  static constexpr size_t kCanaryBytes = 128;

  // Cut off where the pages end, since a store beyond them faults instead. An output moved by 16
  // bytes has 16 canaries before it; one at the very start has none.
  [[nodiscard]] uint8_t* canariesBegin() const {
    return std::max(begin_ - kCanaryBytes, memory_.begin());
  }
  [[nodiscard]] uint8_t* canariesEnd() const {
    return std::min(end_ + kCanaryBytes, memory_.end());
  }

  // The extra 16 bytes leave room for the longest output when it is moved off the page boundary.
  GuardedMemory memory_{kMostBytes + 16};
  uint8_t* begin_ = nullptr;
  uint8_t* end_ = nullptr;
};

}  // namespace

// Comparing bits tells 0 from -0 and accepts a NaN that matches exactly. With blended set,
// 0x7FC00000 also passes for 0xFFC00000. The text describes the first pixel that differs and
// ignores later ones.
Complaint compare(std::span<const Pixel> actual, std::span<const Pixel> expected, bool blended) {
  if (actual.size() != expected.size()) return "the wrong number of pixels";
  const auto same = [&](float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
           (blended && std::isnan(a) && std::isnan(b));
  };
  for (size_t i = 0; i < actual.size(); ++i) {
    if (std::ranges::equal(actual[i], expected[i], same)) continue;
    std::ostringstream text;
    text << "pixel " << i << " is " << actual[i] << " instead of " << expected[i];
    return text.str();
  }
  return {};
}

// An empty complaint comes back empty, so callers can pass in the result of compare without
// testing it.
Complaint Reader::about(const Complaint& complaint, const std::string& read,
                        std::initializer_list<Lanes> arguments) const {
  if (complaint.empty()) return {};
  const model::Image& image = sampling_.image;
  std::ostringstream text;
  text << complaint << "\n  " << host::nameOf(sampling_.build) << ", sampler "
       << samplerIndex(sampling_.sampler) << ", image " << image.extent[0] << " x "
       << image.extent[1] << " x " << image.extent[2] << ", pitches " << image.rowPitch << " and "
       << image.slicePitch << "\n  " << read;
  for (const Lanes& argument : arguments) text << ' ' << argument;
  return text.str();
}

Complaint Reader::about(const Complaint& complaint, Layout layout, const Span& span) const {
  if (complaint.empty()) return {};
  return about(complaint,
               nameOf(layout) + " span of " + std::to_string(span.pixelCount) + " from index " +
                   std::to_string(span.firstIndex) + ", origin and step",
               {span.origin, span.step});
}

Pixel Reader::pixel(Kind kind, const Lanes& coord) const {
  return std::bit_cast<Pixel>(
      runtime_.entry(blocksOf(kind).ff, sampling_.sampler)(desc_, vector(coord)));
}

Pixels Reader::quad(Layout layout, const Lanes& x, const Lanes& y) const {
  const auto block = layout == Layout::interleaved ? interleaved::read4_2d_ff : t::read4_2d_ff;
  std::array<float, 16> result{};
  runtime_.calls().readFour(runtime_.entry(block, sampling_.sampler), desc_, vector(x), vector(y),
                            result.data());
  return pixelsOf(result.data(), 4, layout);
}

Pixels Reader::quad(Layout layout, const Lanes& x, const Lanes& y, const Lanes& z) const {
  const auto block = layout == Layout::interleaved ? interleaved::read4_3d_ff : t::read4_3d_ff;
  std::array<float, 16> result{};
  runtime_.calls().readFour3d(runtime_.entry(block, sampling_.sampler), desc_, vector(x), vector(y),
                              vector(z), result.data());
  return pixelsOf(result.data(), 4, layout);
}

Pixels Reader::span(Layout layout, const Span& span, OutputPlacement placement) const {
  // Kept per thread so that the mappings are reused; prepare repaints the outputs that a call
  // uses.
  thread_local std::array<Output, 4> outputs;
  // Outputs are sized by whole quads, not by pixelCount. Two quads are 8 pixels: 128 bytes in one
  // interleaved output, or 32 in each of four planes.
  const size_t count = 4 * span.quadCount();
  const size_t outputCount = layout == Layout::interleaved ? 1 : 4;
  std::array<float*, 4> out{};
  for (size_t i = 0; i < outputCount; ++i) {
    out[i] = outputs[i].prepare(count * sizeof(Pixel) / outputCount, placement);
  }
  const int result =
      layout == Layout::interleaved
          ? runtime_.entry(interleaved::read_array_2d_ff, sampling_.sampler)(
                desc_, span.firstIndex, span.pixelCount, reinterpret_cast<Float4*>(out[0]),
                vector(span.origin), vector(span.step))
          : runtime_.entry(t::read_array_2d_ff, sampling_.sampler)(
                desc_, span.firstIndex, span.pixelCount, out[0], out[1], out[2], out[3],
                vector(span.origin), vector(span.step));
  if (result != 0) throw std::runtime_error("a span read did not return 0");
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < outputCount; ++i) outputs[i].appendTo(bytes);
  return pixelsOf(bytes.data(), count, layout);
}

// Compares the float read with the model. For samplers that do not blend, it also compares the
// reads that return raw half bits with the texel the model picks. Complaints from several reads
// run together in one string.
Complaint Reader::checkPixel(Kind kind, const Lanes& coord) const {
  Complaint complaint =
      compare(Pixels{pixel(kind, coord)}, Pixels{model::readPixel(sampling_, kind, coord)},
              sampling_.linear());
  if (!sampling_.linear()) {
    for (const auto block : blocksOf(kind).bitsAtFloats) {
      complaint += compareBits(runtime_.entry(block, sampling_.sampler)(desc_, vector(coord)),
                               model::nearestTexel(sampling_, kind, coord));
    }
  }
  return about(complaint, nameOf(kind) + " read at", {coord});
}

// The kind must be 2D, 3D or 2D array, as fi is empty for the others and value would throw. NaN
// bits must match even under a linear sampler, because the model's answer is one texel, widened,
// and not a blend.
Complaint Reader::checkIntPixel(Kind kind, IntLanes coord) const {
  if (sampling_.sampler.addressMode == AddressMode::clamp_none) {
    // In an extent of 5, -3 becomes 0 and 9 becomes 4. The layer of a 2D array is not among the
    // clamped axes and goes to the read as given.
    for (int axis = 0; axis < (kind == Kind::image3d ? 3 : 2); ++axis) {
      coord[axis] = std::clamp(coord[axis], 0, sampling_.image.extent[axis] - 1);
    }
  }
  const auto ints = std::bit_cast<Int4>(coord);
  const model::Texel texel = model::nearestTexel(sampling_, kind, coord);
  const Float4 color = runtime_.entry(blocksOf(kind).fi.value(), sampling_.sampler)(desc_, ints);
  Complaint complaint = compare(Pixels{std::bit_cast<Pixel>(color)},
                                Pixels{model::widen(texel, sampling_.build)}, false);
  for (const auto block : blocksOf(kind).bitsAtInts) {
    complaint += compareBits(runtime_.entry(block, sampling_.sampler)(desc_, ints), texel);
  }
  // The integers are converted to floats for printing, so magnitudes above 2^24 may appear
  // rounded.
  return about(complaint, nameOf(kind) + " read at the integers",
               {std::bit_cast<Lanes>(__builtin_convertvector(ints, Float4))});
}

Complaint Reader::checkQuad(Layout layout, const Lanes& x, const Lanes& y) const {
  return about(compare(quad(layout, x, y), model::readQuad(sampling_, x, y), sampling_.linear()),
               nameOf(layout) + " four-wide read at", {x, y});
}

Complaint Reader::checkQuad(Layout layout, const Lanes& x, const Lanes& y, const Lanes& z) const {
  return about(
      compare(quad(layout, x, y, z), model::readQuad(sampling_, x, y, z), sampling_.linear()),
      nameOf(layout) + " four-wide read at", {x, y, z});
}

// Holds one eight-wide read to two four-wide reads of the model: pixels 0 to 3 come from x[0] and
// y[0], pixels 4 to 7 from x[1] and y[1]. The call must also return the result pointer it was
// given.
Complaint Reader::checkEight(Layout layout, const std::array<Lanes, 2>& x,
                             const std::array<Lanes, 2>& y) const {
  const auto block = layout == Layout::interleaved ? interleaved::read8_2d_ff : t::read8_2d_ff;
  thread_local Output output;
  // Ending at a page boundary keeps the result aligned for its type, since a type's size is a
  // multiple of its alignment. Builds without AVX get an address that is a multiple of 16 but not
  // of 32, so a store that demands 32-byte alignment would fault.
  const bool avx = host::usesAvx(runtime_.build());
  auto* const result = reinterpret_cast<EightPixels*>(output.prepare(
      sizeof(EightPixels), avx ? OutputPlacement::beforeGuard : OutputPlacement::alignedTo16Only));
  const auto xs = std::bit_cast<std::array<float, 8>>(x),
             ys = std::bit_cast<std::array<float, 8>>(y);
  if (runtime_.calls().readEight(runtime_.entry(block, sampling_.sampler), result, desc_, xs.data(),
                                 ys.data()) != result) {
    return "an eight-wide read did not return its result pointer";
  }
  std::vector<uint8_t> bytes;
  output.appendTo(bytes);
  const std::array expected = {model::readQuad(sampling_, x[0], y[0]),
                               model::readQuad(sampling_, x[1], y[1])};
  return about(compare(pixelsOf(bytes.data(), 8, layout),
                       std::bit_cast<std::array<Pixel, 8>>(expected), sampling_.linear()),
               nameOf(layout) + " eight-wide read at", {x[0], x[1], y[0], y[1]});
}

Complaint Reader::checkSpan(Layout layout, const Span& arguments, OutputPlacement placement) const {
  return about(compare(span(layout, arguments, placement),
                       model::readSpan(sampling_, layout, arguments), sampling_.linear()),
               layout, arguments);
}

}  // namespace half_rgba::test
