/*
 * Checks how float and integer colors become half-precision texels, and which texels the writes
 * touch. Most tests gather awkward values and hand them to checkValues, which deals them out over
 * the pixels of one WriteCase after another for checkWrite to judge. The model supplies inputs as
 * well as answers, so a separate test first pins it to known bit patterns. The last test calls
 * entries directly on an image with huge rows and reads single texels back.
 */
#include <bit>
#include <cmath>

#include "tests/harness/build_test.h"
#include "tests/harness/writer.h"

namespace half_rgba::test {
namespace {

class Writes : public BuildTest {
 protected:
  /// Passes `values` through the write, as many at a time as it takes.
  void checkValues(Write write, const std::vector<float>& values,
                   const FloatToHalfConstants& constants = {}) {
    WriteCase c = {write, Pixels(pixelsTaken(write, 255)), 8, constants};
    // Only the inner loops advance `next`, so the write must take at least one pixel. The modulo
    // fills up the last round from the start of the list: with 16 channels a round, 34 values take
    // three rounds and the last 14 channels repeat values 0 to 13.
    for (size_t next = 0; next < values.size();) {
      for (Pixel& color : c.colors) {
        for (float& channel : color) channel = values[next++ % values.size()];
      }
      ASSERT_TRUE(holds(checkWrite(runtime(), c)));
    }
  }
};
FOR_EVERY_BUILD(Writes);

/// Guards the model: were it wrong in the same way as the library, nothing else would tell.
TEST(Model, KnowsItsHalves) {
  const std::vector<std::pair<float, uint16_t>> kKnown = {
      {1.0F, 0x3C00},      {-2.0F, 0xC000}, {65504.0F, 0x7BFF}, {0x1p-14F, 0x0400},
      {-0x1p-24F, 0x8001}, {-0.0F, 0x8000}, {INFINITY, 0x7C00}, {0x3FFp-24F, 0x03FF}};
  for (const auto& [value, half] : kKnown) {
    EXPECT_EQ(model::encode(value, model::Encoder::fourWide, {}), half);
    // Bits are compared because -0.0F == 0.0F would hide a lost sign.
    EXPECT_EQ(std::bit_cast<uint32_t>(model::widen(half, host::BuildVariant::SSE3)),
              std::bit_cast<uint32_t>(value));
  }
}

TEST_P(Writes, EveryEncoderRoundsToNearestEvenAtEveryHalfAndTie) {
  std::vector<float> values;
  for (uint16_t half = 0; half < 0x7C00; ++half) {
    const float exact = model::widen(half, GetParam());
    // The half after 0x7BFF is infinity, which would make the tie infinite too. Capped at 65536,
    // the tie is (65504 + 65536) / 2 = 65520, where rounding starts to overflow.
    const float tie = (exact + std::min(model::widen(half + 1, GetParam()), 65536.0F)) / 2;
    for (const float value :
         {exact, std::nextafter(tie, 0.0F), tie, std::nextafter(tie, INFINITY)}) {
      values.insert(values.end(), {value, -value});
    }
  }
  for (const Write write : {Write::conversion, Write::run, Write::runTransposed})
    checkValues(write, values);
}

TEST_P(Writes, NanPatternsAndTheHostsChoicesFollowTheEncoder) {
  // The values crowd the limits: 65519.996F is the last float below the overflow tie 65520, and
  // 0x1p-25F is the tie between zero and the smallest half, with its upper neighbor beside it.
  std::vector<float> values = {INFINITY,        1e38F,    65536.0F, 65520.0F, 65519.996F,
                               65504.0F,        1.0F,     0x1p-14F, 0x1p-15F, 0x1p-24F,
                               0x1.000002p-25F, 0x1p-25F, 1e-40F};
  for (const uint32_t nan : {0x7FC00000U, 0x7F800001U, 0x7FAAAAAAU, 0x7FFFFFFFU}) {
    values.push_back(std::bit_cast<float>(nan));
  }
  // The loop runs over a copy, as push_back may move the storage of `values` while it is being
  // read.
  for (const float value : std::vector(values)) values.push_back(-value);
  // Several of these constants are also input values, so a comparison that wrongly includes or
  // excludes equality shows up.
  const std::vector<std::pair<float, float>> kClampAndThreshold = {
      {65536, 0x1p-25F},      {65520, 0},       {65568, NAN}, {65504, -1},
      {65519.996F, 0x1p-14F}, {65536, 0x1p-15F}};
  for (const auto& [clamp, threshold] : kClampAndThreshold) {
    const FloatToHalfConstants constants = {.overflowClamp = Float4{} + clamp,
                                            .flushThreshold = Float4{} + threshold};
    for (int write = 0; write < kWriteCount; ++write)
      checkValues(static_cast<Write>(write), values, constants);
  }
}

TEST_P(Writes, IntegerColorsAreConvertedAsSigned) {
  std::vector<float> values;
  // 2049 and 2051 are ties that round to even, to 2048 and 2052. The integers travel as the bits
  // of floats, since a pixel holds floats.
  for (const int32_t value :
       {0, 1, -1, 2048, 2049, 2051, 65519, 65520, -70000, INT32_MIN, INT32_MAX, -7}) {
    values.push_back(std::bit_cast<float>(value));
  }
  // The unsigned writes get the same list: the bits of -1 must not be taken for 4294967295, which
  // would overflow.
  for (const Write write :
       {Write::signed2d, Write::signed3d, Write::unsigned2d, Write::unsigned3d}) {
    checkValues(write, values);
  }
}

// A NaN in every pixel shows which encoder wrote it, and so where a run's phases meet.
TEST_P(Writes, StoreTheirTexelsAndNothingElseAtEveryAlignmentAndLength) {
  for (int write = 0; write < kWriteCount; ++write) {
    for (size_t misalignment = 0; misalignment < 16; ++misalignment) {
      for (size_t length = 0; length < 19; ++length) {
        WriteCase c = {static_cast<Write>(write), {}, misalignment};
        c.colors.resize(pixelsTaken(c.write, length));
        for (Pixel& color : c.colors) {
          for (float& channel : color)
            channel = static_cast<float>(random.between(-9999, 9999)) / 64;
          // This comes after the channels are filled, or a random number would overwrite the NaN.
          color[random.between(0, 3)] = NAN;
        }
        ASSERT_TRUE(holds(checkWrite(runtime(), c)));
      }
    }
  }
}

TEST_P(Writes, ReachBeyondFourGibibytes) {
  // With this padding, row 1 starts more than 4 GiB after row 0, so an offset cut to 32 bits would
  // miss it. All three writes go to row 1.
  const GuardedImage image({.extent = {4, 2, 2}, .rowPadding = 1ULL << 32}, Content::tame, 1);
  const auto red = [&](int x, int z) {
    return model::pixelAt({image.view(), GetParam(), {}}, x, 1, z)[0];
  };
  const Float4 color = {3, 3, 3, 3}, other = {5, 5, 5, 5};
  runtime().entry(interleaved::write4_2d_fi)(image.desc(), color, color, color, color, Int4{0, 1});
  // This must follow the four-pixel write, whose 3 at x = 2 it replaces with 5. The 3d write then
  // puts 3 + 5 = 8 in slice 1 and leaves the 3 at x = 3 of slice 0.
  runtime().entry(interleaved::write_array_2d_fi)(image.desc(), 2, 1, 1, &other);
  runtime().entry(transposed::write_3d_fi)(image.desc(), color + other, Int4{3, 1, 1});
  EXPECT_EQ((Lanes{red(0, 0), red(2, 0), red(3, 0), red(3, 1)}), (Lanes{3, 5, 3, 8}));
}

}  // namespace
}  // namespace half_rgba::test
