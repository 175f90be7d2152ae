// Calls the reads of one sampler on one image, and holds their results to the model.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/harness/guarded_memory.h"

namespace half_rgba::test {

using model::Kind;
using model::Lanes;
using model::Pixel;
using model::Span;
using Pixels = std::vector<Pixel>;
using IntLanes = std::array<int32_t, 4>;

/// Empty where all is well; otherwise what went wrong, and on what input.
using Complaint = std::string;

inline constexpr std::array kLayouts = {Layout::interleaved, Layout::transposed};
inline constexpr std::array kKinds = {Kind::image1d, Kind::image2d, Kind::image3d, Kind::array1d,
                                      Kind::array2d};
inline constexpr std::array<SamplerIndex, 16> kLegalSamplers = {0,  1,  2,  8,  9,  10, 11, 12,
                                                                16, 17, 18, 24, 25, 26, 27, 28};

/// Where a span's outputs lie. Wherever no unmapped page is next to them, a canary is.
enum class OutputPlacement { afterGuard, beforeGuard, alignedTo16Only };

/// Compares bit for bit, except that a blend may give any NaN for another.
Complaint compare(std::span<const Pixel> actual, std::span<const Pixel> expected, bool blended);

class Reader {
 public:
  Reader(const host::Runtime& runtime, const GuardedImage& image, SamplerIndex sampler)
      : runtime_(runtime),
        desc_(image.desc()),
        sampling_{image.view(), runtime.build(), samplerAt(sampler)} {}

  [[nodiscard]] const model::Sampling& sampling() const { return sampling_; }

  // What the library gives, always pixel after pixel.

  [[nodiscard]] Pixel pixel(Kind kind, const Lanes& coord) const;
  [[nodiscard]] Pixels quad(Layout layout, const Lanes& x, const Lanes& y) const;
  [[nodiscard]] Pixels quad(Layout layout, const Lanes& x, const Lanes& y, const Lanes& z) const;
  /// Throws if the read returns anything but 0 or stores beyond its quads.
  [[nodiscard]] Pixels span(Layout layout, const Span& span,
                            OutputPlacement placement = OutputPlacement::beforeGuard) const;

  // The same against the model. The one-pixel checks take in the integer-result reads.

  [[nodiscard]] Complaint checkPixel(Kind kind, const Lanes& coord) const;
  /// Under mode none, first brings the coordinates inside the image, as a caller must.
  [[nodiscard]] Complaint checkIntPixel(Kind kind, IntLanes coord) const;
  [[nodiscard]] Complaint checkQuad(Layout layout, const Lanes& x, const Lanes& y) const;
  [[nodiscard]] Complaint checkQuad(Layout layout, const Lanes& x, const Lanes& y,
                                    const Lanes& z) const;
  [[nodiscard]] Complaint checkEight(Layout layout, const std::array<Lanes, 2>& x,
                                     const std::array<Lanes, 2>& y) const;
  [[nodiscard]] Complaint checkSpan(Layout layout, const Span& span,
                                    OutputPlacement placement = OutputPlacement::beforeGuard) const;

  /// Adds the build, the sampler, the image and the arguments to a complaint, if there is one.
  [[nodiscard]] Complaint about(const Complaint& complaint, Layout layout, const Span& span) const;

 private:
  [[nodiscard]] Complaint about(const Complaint& complaint, const std::string& read,
                                std::initializer_list<Lanes> arguments) const;

  const host::Runtime& runtime_;
  const ImageDescriptor* desc_;
  model::Sampling sampling_;
};

}  // namespace half_rgba::test
