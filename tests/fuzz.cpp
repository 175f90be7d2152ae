// The fuzz target: any entry of any build, on an image of any shape, with raw argument bits.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "tests/harness/writer.h"

namespace half_rgba::test {
namespace {

// Draws consume the fuzzer's bytes in call order, so moving one changes what a saved input means.
// Once the bytes run out, ranged draws give their low end.
class Input : public FuzzedDataProvider {
 public:
  using FuzzedDataProvider::FuzzedDataProvider;

  int between(int low, int high) { return ConsumeIntegralInRange(low, high); }

  template <class Array>
  auto oneOf(const Array& values) {
    // Both ends of `between` are inclusive, hence the - 1. An empty array would make the range
    // invalid.
    return values[between(0, std::ssize(values) - 1)];
  }

  /// Raw bits, or a few units in the last place from an eighth of a texel: mutation alone is slow
  /// to find those.
  float number() {
    if (ConsumeBool()) return std::bit_cast<float>(ConsumeIntegral<uint32_t>());
    const float eighths = static_cast<float>(ConsumeIntegral<int8_t>()) / 8;
    // Adding 1 to the bits moves one step away from zero, for either sign. Below 0.0 the sum wraps
    // to 0xFFFFFFFF, which is a NaN.
    return std::bit_cast<float>(std::bit_cast<uint32_t>(eighths) + oneOf(std::array{0, 0, 1, -1}));
  }

  Lanes lanes() {
    if (ConsumeBool()) return {number(), number(), number(), number()};
    const float first = number(), step = number();
    return {first, first + step, first + 2 * step, first + 3 * step};
  }

  ImageShape shape() {
    ImageShape shape = {.extent = {between(1, 48), between(1, 20), between(1, 3)},
                        .placement = static_cast<Placement>(between(0, 1)),
                        .rowPadding = ConsumeIntegralInRange<uint64_t>(0, 17),
                        .slicePadding = ConsumeIntegralInRange<uint64_t>(0, 17)};
    if (between(0, 15) == 15) {
      shape.extent = {between(1, 2), between(1, 2), 1};
      // Small draws give the longest axes: 1 gives kMaxExtent itself. The other axes were cut to
      // at most 2 first, which limits the size of the image.
      shape.extent.at(between(0, 2)) = kMaxExtent + 1 - between(1, kMaxExtent);
    }
    return shape;
  }

  Span span() {
    return {.firstIndex = ConsumeBool() ? ConsumeIntegral<int32_t>() : ConsumeIntegral<int8_t>(),
            .pixelCount = ConsumeIntegralInRange<size_t>(0, 80),
            .origin = {number(), number()},
            .step = {number(), number()}};
  }
};

const host::Runtime& runtimeOf(host::BuildVariant build) {
  static std::map<host::BuildVariant, host::Runtime> runtimes;
  // The runtime is constructed only when its key is new, then kept for later inputs. References
  // into a std::map stay valid as it grows.
  return runtimes.try_emplace(build, build).first->second;
}

Complaint fuzzWrite(const host::Runtime& runtime, Input& in) {
  WriteCase c = {static_cast<Write>(in.between(0, kWriteCount - 1)),
                 {},
                 in.ConsumeIntegralInRange<size_t>(0, 15)};
  // Adding a scalar to a zero vector spreads it over all four lanes. 65504 is the largest finite
  // half.
  c.constants.overflowClamp = Float4{} + in.ConsumeFloatingPointInRange(65504.0F, 65568.0F);
  c.constants.flushThreshold = Float4{} + in.number();
  c.colors.resize(pixelsTaken(c.write, in.between(0, 20)));
  for (Pixel& color : c.colors) color = in.lanes();
  return checkWrite(runtime, c);
}

Complaint fuzzRead(const host::Runtime& runtime, Input& in) {
  const int form = in.between(0, 7);
  const Layout layout = in.oneOf(kLayouts);
  const SamplerIndex sampler = form == 0 ? in.between(0, 2) : in.oneOf(kLegalSamplers);
  const ImageShape shape = in.shape();
  const GuardedImage image(shape, Content::wild, in.between(1, 255));
  const Reader reader(runtime, image, sampler);
  if (form > 4) {
    const auto placement = static_cast<OutputPlacement>(in.between(0, 2));
    return reader.checkSpan(layout, in.span(), placement);
  }
  const Kind kind = in.oneOf(kKinds);
  // All lanes are drawn before the switch, so a mutation that changes only the form among 0 to 4
  // need not shift the bytes behind the coordinates.
  const std::array v = {in.lanes(), in.lanes(), in.lanes(), in.lanes()};
  switch (form) {
    case 0: {
      const bool is1d = kind == Kind::image1d || kind == Kind::array1d;
      return reader.checkIntPixel(is1d ? Kind::image2d : kind, std::bit_cast<IntLanes>(v[0]));
    }
    case 1: return reader.checkPixel(kind, v[0]);
    case 2: return reader.checkQuad(layout, v[0], v[1]);
    case 3: return reader.checkQuad(layout, v[0], v[1], v[2]);
    // The first half gets v[0] and v[1], the same coordinates as the four-wide read of form 2.
    default: return reader.checkEight(layout, {v[0], v[2]}, {v[1], v[3]});
  }
}

}  // namespace
}  // namespace half_rgba::test

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace half_rgba;
  test::Input in(data, size);
  const host::BuildVariant build = in.oneOf(host::kAllBuilds);
  // This comes before runtimeOf, so no runtime is set up for a build that cannot run here.
  if (!host::canRun(build)) return 0;
  const host::Runtime& runtime = test::runtimeOf(build);
  const test::Complaint complaint =
      in.between(0, 15) == 15 ? test::fuzzWrite(runtime, in) : test::fuzzRead(runtime, in);
  if (!complaint.empty()) {
    std::fprintf(stderr, "%s\n", complaint.c_str());
    // Aborting makes libFuzzer report a crash and keep the input.
    std::abort();
  }
  return 0;
}
