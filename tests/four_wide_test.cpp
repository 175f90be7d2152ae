/*
 * Checks reads of four and eight pixels, from flat images and volumes, against a model or against
 * values worked out in advance. The random tests draw lanes from the fixture's generator and hand
 * them to a Reader, whose complaint carries a mismatch back to the fixture. The others fix image,
 * sampler and coordinates to pin down one property, and some call the entries straight through the
 * runtime. A build that the processor cannot run is skipped in the fixture's SetUp.
 */
#include <cmath>

#include "tests/harness/build_test.h"

// Calls entry(desc, x, y, z) and stores xmm0-3, or ymm0-1, at `out`. A caller that shared the
// callee's typedef would agree with it even if both were wrong.
extern "C" {
using RawCall = void(const half_rgba::ImageDescriptor* desc, half_rgba::Entry entry, float* out,
                     half_rgba::Float4 x, half_rgba::Float4 y, half_rgba::Float4 z);
RawCall callAndStoreXmm, callAndStoreYmm;
}
// The arguments for the entry are already in place: desc in %rdi and the vectors in xmm0-2. The
// push does two jobs: it keeps `out`, since the callee may overwrite %rdx, and it brings the stack
// back to the 16-byte alignment that the ABI demands at a call.
asm(R"(
  .pushsection .text
callAndStoreXmm:
  push %rdx; call *%rsi; pop %rdx
  movups %xmm0, (%rdx); movups %xmm1, 16(%rdx); movups %xmm2, 32(%rdx); movups %xmm3, 48(%rdx)
  ret
callAndStoreYmm:
  push %rdx; call *%rsi; pop %rdx
  vmovups %ymm0, (%rdx); vmovups %ymm1, 32(%rdx); vzeroupper
  ret
  .popsection
)");

namespace half_rgba::test {
namespace {

// Each helper draws its coordinates once, outside the lambda, so both layouts are checked at the
// same points.
class FourWide : public BuildTest {
 protected:
  Complaint checkAnyQuad2d(const Reader& reader) {
    const Lanes x = random.columns(reader.sampling()), y = random.rows(reader.sampling());
    return inBothLayouts([&](Layout layout) { return reader.checkQuad(layout, x, y); });
  }

  Complaint checkAnyQuad3d(const Reader& reader) {
    const model::Sampling& s = reader.sampling();
    const Lanes x = random.scattered(s, 0), y = random.scattered(s, 1), z = random.scattered(s, 2);
    return inBothLayouts([&](Layout layout) { return reader.checkQuad(layout, x, y, z); });
  }
};
FOR_EVERY_BUILD(FourWide);

TEST_P(FourWide, RunsTheirNearMissesAndGathersMatchTheModel) {
  onRandomImages(Kind::image2d, Content::wild, kLegalSamplers, 80,
                 [&](const Reader& reader) { return checkAnyQuad2d(reader); });
}

TEST_P(FourWide, EightWideReadsAreTwoFourWideReads) {
  onRandomImages(Kind::image2d, Content::wild, kLegalSamplers, 20, [&](const Reader& reader) {
    const model::Sampling& s = reader.sampling();
    // Braces evaluate their elements from left to right, so a seed gives the same halves under any
    // compiler.
    const std::array x = {random.columns(s), random.columns(s)},
                     y = {random.rows(s), random.rows(s)};
    return inBothLayouts([&](Layout layout) { return reader.checkEight(layout, x, y); });
  });
}

// The result may lie over the texels that its second half reads.
TEST_P(FourWide, EightWideReadsStoreNothingBeforeBothHalvesAreRead) {
  alignas(32) std::array<HalfTexel, 64> texels{};
  for (size_t i = 0; i < texels.size(); ++i) {
    const uint16_t half = model::encode(static_cast<float>(i + 1), model::Encoder::hardware, {});
    texels[i] = {half, half, half, half};
  }
  const ImageDescriptor image = host::describeImage(texels.data(), {64, 1, 1});
  // Both halves ask for texels 0 to 3, which lie under the first half of the result. Storing that
  // half early would overwrite them before the second half loads them.
  const std::array<float, 8> x = {0.5F, 1.5F, 2.5F, 3.5F, 0.5F, 1.5F, 2.5F, 3.5F};
  const std::array<float, 8> y = {0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F, 0.5F};
  for (const Layout layout : kLayouts) {
    for (const SamplerIndex sampler : {0, 2, 16, 18}) {
      const std::array saved = texels;
      const auto block =
          layout == Layout::interleaved ? interleaved::read8_2d_ff : transposed::read8_2d_ff;
      auto* const result = reinterpret_cast<EightPixels*>(texels.data());
      runtime().calls().readEight(runtime().entry(block, samplerAt(sampler)), result, &image,
                                  x.data(), y.data());
      const std::array<float, 32> colors = std::bit_cast<std::array<float, 32>>(*result);
      for (size_t pixel = 0; pixel < 8; ++pixel) {
        // Interleaved, red is every fourth float; transposed, the eight reds come first. Texel i
        // holds i + 1, so pixel 5 reads texel 1 and must give 2.
        const float value = layout == Layout::interleaved ? colors[4 * pixel] : colors[pixel];
        EXPECT_EQ(value, static_cast<float>(pixel % 4 + 1))
            << (layout == Layout::interleaved ? "interleaved, sampler " : "transposed, sampler ")
            << sampler;
      }
      // The result was written over the image, so the next sampler needs the texels back.
      texels = saved;
    }
  }
}

TEST_P(FourWide, VolumesMatchTheModel) {
  onRandomImages(Kind::image3d, Content::wild, kLegalSamplers, 20,
                 [&](const Reader& reader) { return checkAnyQuad3d(reader); });
}

TEST_P(FourWide, LongAxesAndOffsetsBeyondFourGibibytesMatchTheModel) {
  // By the last of four rows or slices the padding alone adds up to 3 * 2^32 - 768, which an
  // offset cut to 32 bits could not hold.
  constexpr uint64_t kPadding = (1ULL << 32) - 256;
  // 8388610 is 2^23 + 2. From 2^23 on floats are whole numbers, so the last columns have no exact
  // texel centres.
  for (const ImageShape& shape : {ImageShape{{8388610, 2, 1}},
                                  {{2, kMaxExtent, 1}},
                                  {{1, 1, kMaxExtent}},
                                  {{9, 4, 1}, Placement::beforeGuard, kPadding},
                                  {{3, 2, 4}, Placement::beforeGuard, 0, kPadding}}) {
    onImage(GuardedImage(shape, Content::wild, 1), kLegalSamplers, 100,
            [&](const Reader& reader) { return checkAnyQuad2d(reader) + checkAnyQuad3d(reader); });
  }
}

TEST_P(FourWide, ANanLaneTakesItsNeighboursIntoNoRun) {
  // The coordinates are normalized: 0.375 * 4 = 1.5 is the centre of column 1. Lane k therefore
  // belongs to column k unless one of its coordinates is not finite.
  const std::vector<std::pair<Lanes, Lanes>> kQuads = {
      {{NAN, 0.375F, 0.625F, 0.875F}, {0.5F, 0.5F, 0.5F, 0.5F}},
      {{0.125F, 0.375F, 0.625F, NAN}, {0.5F, 0.5F, 0.5F, 0.5F}},
      {{0.125F, 0.375F, 0.625F, 0.875F}, {0.5F, NAN, 0.5F, 0.5F}},
      {{0.125F, 0.375F, 0.625F, 0.875F}, {INFINITY, INFINITY, INFINITY, INFINITY}}};
  const GuardedImage image({{4, 1, 1}}, Content::tame, 1);
  for (const auto& quad : kQuads) {
    onImage(image, std::array{27, 28}, 1, [&](const Reader& reader) {
      Pixels expected;
      for (int k = 0; k < 4; ++k) {
        // One sum tests both coordinates, as a NaN or an infinity in either survives the addition
        // and the finite values are too small to overflow.
        const bool finite = std::isfinite(quad.first[k] + quad.second[k]);
        expected.push_back(finite ? model::pixelAt(reader.sampling(), k, 0)
                                  : Pixel{NAN, NAN, NAN, NAN});
      }
      return inBothLayouts([&](Layout layout) {
        return compare(reader.quad(layout, quad.first, quad.second), expected, true);
      });
    });
  }
}

// Any other order of the axes gives the next float up.
TEST_P(FourWide, TrilinearBlendsXThenYThenZ) {
  const GuardedImage image({{2, 2, 2}}, Content::tame, 1);
  // Listed with x fastest, then y, then z: entry 5 is binary 101 and so lies at x 1, y 0, z 1.
  const std::array kReds = {7.0F, 0.3F, 5.0F, 7.0F, 1.0F, 10.0F, 0.3F, 3.0F};
  for (int i = 0; i < 8; ++i) {
    image.set(i & 1, i >> 1 & 1, i >> 2, {model::encode(kReds[i], model::Encoder::hardware, {})});
  }
  // The same point, unnormalized and normalized.
  for (const auto& [sampler, at] :
       {std::pair{16, Pixel{0.6F, 0.8F, 0.7F}}, std::pair{24, Pixel{0.3F, 0.4F, 0.35F}}}) {
    const Reader reader(runtime(), image, sampler);
    // The taps start half a texel lower, so the weights are 0.1, 0.3 and 0.2. Blending in x gives
    // 6.33, 5.2, 1.9 and 0.57, then in y 5.991 and 1.501, then in z 5.093. The comparison is exact
    // because a changed order shows only in the last bit.
    EXPECT_EQ(reader.pixel(Kind::image3d, at)[0], 5.09300518F) << sampler;
    for (const Layout layout : kLayouts) {
      EXPECT_EQ(reader.quad(layout, {at[0]}, {at[1]}, {at[2]})[0][0], 5.09300518F) << sampler;
    }
  }
}

TEST_P(FourWide, OutsideTapsUnderClampToBorderTouchNoTexel) {
  const GuardedMemory memory(1);
  const ImageDescriptor unmapped = host::describeImage(memory.end(), {2, 2, 2});
  // Each lane leaves the image along some axis. -3e9 is also below the range of int32_t, so it
  // cannot pass through a plain conversion to int.
  const Float4 x = {-1, 1, 1, 9}, y = {1, 3, -3e9F, 1}, z = {1, 1, 1, -0.5F};
  for (const SamplerIndex sampler : {1, 17}) {
    std::array<float, 32> result{};
    runtime().calls().readFour(runtime().entry(transposed::read4_2d_ff, samplerAt(sampler)),
                               &unmapped, x, y, &result[0]);
    // Lane 3 has x = 1 here instead of 9, which leaves z alone to take it outside.
    runtime().calls().readFour3d(runtime().entry(interleaved::read4_3d_ff, samplerAt(sampler)),
                                 &unmapped, Float4{-1, 1, 1, 1}, y, z, &result[16]);
    EXPECT_EQ(result, (std::array<float, 32>{}));
  }
}

TEST_P(FourWide, ResultsArriveInVectorRegisters) {
  const GuardedImage image({{4, 1, 1}}, Content::tame, 1);
  // The same 64 bytes come back in two ymm registers or in four xmm registers, so the checks below
  // serve both.
  const auto call = host::usesAvx(GetParam()) ? callAndStoreYmm : callAndStoreXmm;
  const std::vector<std::pair<Layout, int>> kSlots = {{Layout::interleaved, 0},
                                                      {Layout::interleaved, 256 + 18},
                                                      {Layout::transposed, 768 + 18},
                                                      {Layout::transposed, 1536}};
  for (const auto& [layout, slot] : kSlots) {
    std::array<float, 16> registers{};
    call(image.desc(), runtime().table(layout)[slot], registers.data(), Float4{0.5, 1.5, 2.5, 3.5},
         Float4{}, Float4{});
    for (int i = 0; i < 16; ++i) {
      // Float 6, for example, is channel 2 of pixel 1 when interleaved and channel 1 of pixel 2
      // when transposed.
      const int pixel = layout == Layout::interleaved ? i / 4 : i % 4;
      const int channel = layout == Layout::interleaved ? i % 4 : i / 4;
      EXPECT_EQ(registers[i], model::pixelAt({image.view(), GetParam(), {}}, pixel, 0)[channel])
          << "slot " << slot;
    }
  }
}

}  // namespace
}  // namespace half_rgba::test
