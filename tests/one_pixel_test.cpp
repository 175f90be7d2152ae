/*
 * Checks reads of a single pixel in every build, mostly against the model. Random coordinates go
 * through a Reader, which makes the call and returns a complaint if the result differs. Chosen
 * cases add long axes, coordinates at or past the edges, and blends whose results are written out
 * by hand. Images are placed against a guard where a read beyond them should be caught.
 */
#include <cmath>

#include "tests/harness/build_test.h"

namespace half_rgba::test {
namespace {

class OnePixel : public BuildTest {
 protected:
  Complaint checkAnyPixel(const Reader& reader, Kind kind) {
    const model::Sampling& s = reader.sampling();
    Lanes coord = {random.coord(s, 0), random.coord(s, 1), random.coord(s, 2), random.coord(s, 0)};
    const bool isArray = kind == Kind::array1d || kind == Kind::array2d;
    // Layers run in halves from -1.5 to 6, which brings in rounding ties and layers outside the
    // image.
    if (isArray && random.oneIn(2)) coord[2] = static_cast<float>(random.between(-3, 12)) / 2;
    return reader.checkPixel(kind, coord);
  }

  Complaint checkAnyIntPixel(const Reader& reader, Kind kind) {
    const auto [width, height, depth] = reader.sampling().image.extent;
    // Lane 3 gets a coordinate too, although the read has no fourth axis, so that its value is
    // shown not to matter.
    return reader.checkIntPixel(kind, {random.intCoord(width), random.intCoord(height),
                                       random.intCoord(depth), random.intCoord(1)});
  }

  static constexpr std::array kIntSamplers = {0, 1, 2};
  static constexpr std::array kIntKinds = {Kind::image2d, Kind::image3d, Kind::array2d};
};
FOR_EVERY_BUILD(OnePixel);

TEST_P(OnePixel, EveryHalfWidensExactlyAloneAndInAQuad) {
  const GuardedImage image({{1 << 14, 1, 1}}, Content::tame, 1);
  for (uint16_t x = 0; x < 1 << 14; ++x) {
    model::Texel texel;
    // The 2^14 texels of four channels hold each of the 65,536 halves once: texel 1 holds 4 to 7,
    // and the last channel of texel 16383 holds 65535.
    for (int c = 0; c < 4; ++c) texel[c] = 4 * x + c;
    image.set(x, 0, 0, texel);
  }
  const Reader reader(runtime(), image, 0);
  for (int i = 0; i < 1 << 14; ++i) {
    const auto x = static_cast<float>(i);
    ASSERT_TRUE(holds(reader.checkPixel(Kind::image2d, {x, 0})));
    // The same texel fills all four lanes, so an error in any lane of the quad shows for every
    // half.
    ASSERT_TRUE(holds(reader.checkQuad(Layout::interleaved, {x, x, x, x}, {})));
  }
}

TEST_P(OnePixel, FloatCoordinatesMatchTheModel) {
  for (const Kind kind : kKinds) {
    onRandomImages(kind, Content::wild, kLegalSamplers, 40,
                   [&](const Reader& reader) { return checkAnyPixel(reader, kind); });
  }
}

TEST_P(OnePixel, IntegerCoordinatesMatchTheModel) {
  for (const Kind kind : kIntKinds) {
    onRandomImages(kind, Content::wild, kIntSamplers, 40,
                   [&](const Reader& reader) { return checkAnyIntPixel(reader, kind); });
  }
}

// 8388610 is 2^23 + 2, a width at which floats no longer hold half texels. Pitches of 2^32 and
// more make an offset cut to 32 bits land on the wrong texel.
TEST_P(OnePixel, LongAxesAndPitchesBeyondFourGibibytesMatchTheModel) {
  constexpr uint64_t kFar = 1ULL << 32;
  for (const ImageShape& shape : {ImageShape{{8388610, 1, 1}},
                                  {{1, kMaxExtent, 1}},
                                  {{1, 1, kMaxExtent - 1}},
                                  {{3, 2, 2}, Placement::beforeGuard, kFar, kFar + 8}}) {
    const GuardedImage image(shape, Content::wild, 1);
    for (const Kind kind : kIntKinds) {
      onImage(image, kLegalSamplers, 150,
              [&](const Reader& reader) { return checkAnyPixel(reader, kind); });
      onImage(image, kIntSamplers, 150,
              [&](const Reader& reader) { return checkAnyIntPixel(reader, kind); });
    }
  }
}

TEST_P(OnePixel, CoordinatesThatWouldLeaveTheImageReadAnEdgeTexel) {
  struct Case {
    int32_t width;
    SamplerIndex sampler;
    float x;
    // The texel that must come back, at either end of the row.
    int32_t column;
  };
  constexpr int32_t kLong = 8388610;
  // In the first case 0.5F / 41 scaled by 41 comes back to about 0.5, right at the centre of texel
  // 0, where the slightest rounding down would put the lower tap at -1. Others lie beyond the
  // range of an int32_t.
  for (const Case& c : {Case{41, 24, 0.5F / 41, 0},
                        {4, 0, -1.0F, 0},
                        {4, 16, 4.0F, 3},
                        {4, 11, 3e9F, 0},
                        {4, 12, -0x1p32F - 512, 0},
                        {4, 28, -0x1p32F - 512, 0},
                        {kLong, 18, 1e9F, kLong - 1},
                        {kLong, 28, 1.0F, kLong - 1},
                        {kLong, 27, -1e-9F, kLong - 1}}) {
    // The guard goes on the side of the expected texel: before the image for column 0, and after
    // it for the last column.
    const GuardedImage image(
        {{c.width, 1, 1}, c.column == 0 ? Placement::afterGuard : Placement::beforeGuard},
        Content::tame, 1);
    const Reader reader(runtime(), image, c.sampler);
    EXPECT_EQ(reader.pixel(Kind::image2d, {c.x, 0.5F}),
              model::pixelAt(reader.sampling(), c.column, 0))
        << "sampler " << c.sampler << ", x " << c.x;
  }
}

// All four lanes hold INT32_MAX, so x and y are clamped to 2 and the layer to 1. The empty sampler
// in the expected value does not matter, because pixelAt uses only the image and the build.
TEST_P(OnePixel, TheLargestIntegerCoordinateOfAnArrayReadsTheLastTexel) {
  const GuardedImage image({{3, 3, 2}}, Content::tame, 1);
  const Float4 color =
      runtime().entry(transposed::read_2d_arr_fi, samplerAt(2))(image.desc(), Int4{} + INT32_MAX);
  EXPECT_EQ(std::bit_cast<Pixel>(color), model::pixelAt({image.view(), GetParam(), {}}, 2, 2, 1));
}

// Worked by hand, so that these rules do not rest on the model alone.
TEST_P(OnePixel, KnownBlends) {
  constexpr uint16_t kOne = 0x3C00, kInfinity = 0x7C00, kMinusZero = 0x8000;
  struct Case {
    const char* what;
    Kind kind;
    SamplerIndex sampler;
    Lanes coord;
    uint16_t left, right;
    float red;
  };
  // At the corner (0, 0) t is -0.5 on both axes, so texel 0 counts half along x and half along y:
  // 0.25. In the wrap cases x blends 1 with infinity; only 2D then blends that row with itself,
  // and inf - inf makes it NaN. A NaN x in 1D puts both taps outside and gives 0, but in a 2D row
  // its weight reaches the pixel.
  const std::vector<Case> kCases = {
      {"a centre hit keeps -0", Kind::image2d, 18, {0.5F, 0.5F}, kMinusZero, kOne, -0.0F},
      {"a corner is a quarter", Kind::image2d, 17, {0, 0}, kOne, 0, 0.25F},
      {"a weight of 1 blends", Kind::image2d, 17, {0.49999997F, 0.5F}, kMinusZero, kOne, 0.0F},
      {"1D ignores y", Kind::image1d, 17, {0, NAN}, kOne, 0, 0.5F},
      {"a NaN x in 1D", Kind::image1d, 17, {NAN, 0.5F}, kOne, kOne, 0.0F},
      {"a NaN x in a row", Kind::image2d, 17, {NAN, 0.5F}, kOne, kOne, NAN},
      {"a NaN x in no row", Kind::image2d, 17, {NAN, -5}, kOne, kOne, 0.0F},
      {"a wrap blends y in 2D", Kind::image2d, 27, {0, 0.5F}, kInfinity, kOne, NAN},
      {"but not in 3D", Kind::image3d, 27, {0, 0.5F, 0.5F}, kInfinity, kOne, INFINITY},
      {"nor in arrays", Kind::array2d, 27, {0, 0.5F}, kInfinity, kOne, INFINITY},
      {"repeat at infinity", Kind::image2d, 27, {0.25F, INFINITY}, kOne, kOne, NAN},
      {"mirror at infinity", Kind::image3d, 28, {-INFINITY, 0.5F, 0.5F}, kOne, kOne, NAN}};
  const GuardedImage image({{2, 1, 1}}, Content::tame, 1);
  for (const Case& c : kCases) {
    // One image serves all cases, so both texels are set again each time; the channels other than
    // red become 0.
    image.set(0, 0, 0, {c.left});
    image.set(1, 0, 0, {c.right});
    const float red = Reader(runtime(), image, c.sampler).pixel(c.kind, c.coord)[0];
    EXPECT_TRUE(holds(compare(Pixels{{red}}, Pixels{{c.red}}, true))) << c.what;
  }
}

}  // namespace
}  // namespace half_rgba::test
