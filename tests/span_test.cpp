/*
 * Checks span reads in every build and both layouts. Random spans are held to the model, and spans
 * with exact or awkward coordinates also to one-pixel reads of the same coordinates. The tests
 * after these pin down single pixels where two ways of walking a span give different results,
 * using texels of 0, 1 or infinity so that the red channel tells which way was taken. The last
 * ones cover empty spans and reads from several threads at once.
 */
#include <bit>
#include <cmath>
#include <thread>

#include "tests/harness/build_test.h"

namespace half_rgba::test {
namespace {

constexpr SamplerIndex kNearestBorder = 1, kBorder = 17, kEdge = 18;
constexpr std::array kFastSamplers = {kNearestBorder, kBorder, kEdge};

Lanes coordOf(const Span& span, size_t j) {
  // The index is summed in 64 bits and converted once, so it gathers no rounding from quad to
  // quad. Lanes 2 and 3 stay 0.
  const auto index = static_cast<float>(span.firstIndex + static_cast<int64_t>(j));
  return {span.origin[0] + span.step[0] * index, span.origin[1] + span.step[1] * index};
}

/// Holds the pixels asked for to the one-pixel read or, where that is allowed, to `other`.
Complaint checkAgainstOnePixelReads(const Reader& reader, Layout layout, const Span& span,
                                    const std::function<Pixel(size_t)>& other = {}) {
  Pixels actual = reader.span(layout, span), expected;
  // Drops the padding of the last quad, which was not asked for.
  actual.resize(span.pixelCount);
  for (size_t j = 0; j < span.pixelCount; ++j) {
    expected.push_back(
        other && other(j) == actual[j] ? other(j) : reader.pixel(Kind::image2d, coordOf(span, j)));
  }
  return reader.about(compare(actual, expected, true), layout, span);
}

class Spans : public BuildTest {
 protected:
  Complaint checkAnySpan(const Reader& reader) {
    const Span span = random.anySpan(reader.sampling());
    // The placement is drawn once, outside the lambda, so both layouts are tried with the same
    // span and placement.
    const auto placement = static_cast<OutputPlacement>(random.between(0, 2));
    return inBothLayouts([&](Layout layout) { return reader.checkSpan(layout, span, placement); });
  }

  /// The red of one pixel of the span, interleaved and transposed.
  [[nodiscard]] Pixel redsOf(const GuardedImage& image, SamplerIndex sampler, const Span& span,
                             size_t j) const {
    const Reader reader(runtime(), image, sampler);
    // j may lie in the padding of the last quad, since the spans come back in whole quads. Lanes 2
    // and 3 of the result are 0, as they are in are().
    return {reader.span(Layout::interleaved, span)[j][0],
            reader.span(Layout::transposed, span)[j][0]};
  }

  static void paintRow(const GuardedImage& image, int y, uint16_t red) {
    for (int x = 0; x < image.view().extent[0]; ++x) image.set(x, y, 0, {red});
  }

  static testing::AssertionResult are(const Pixel& reds, float interleaved, float transposed) {
    return holds(compare(Pixels{reds}, Pixels{{interleaved, transposed}}, true));
  }
};
FOR_EVERY_BUILD(Spans);

TEST_P(Spans, EverySamplerMatchesTheModel) {
  onRandomImages(Kind::image2d, Content::wild, kLegalSamplers, 6,
                 [&](const Reader& reader) { return checkAnySpan(reader); });
}

TEST_P(Spans, EveryFastPathMatchesTheModel) {
  onRandomImages(Kind::image2d, Content::wild, kFastSamplers, 150,
                 [&](const Reader& reader) { return checkAnySpan(reader); });
}

// With a pitch of 2^31, row 2 already starts 4 GiB into the image and row 8 at 16 GiB. The width
// 8388610 lies just above 2^23, where coordinates lose their half texels.
TEST_P(Spans, LongAxesAndOffsetsBeyondFourGibibytesMatchTheModel) {
  for (const ImageShape& shape : {ImageShape{{8388610, 2, 1}},
                                  {{kMaxExtent, 1, 1}},
                                  {{3, kMaxExtent, 1}},
                                  {{20, 9, 1}, Placement::beforeGuard, 1ULL << 31}}) {
    onImage(GuardedImage(shape, Content::wild, 1), kFastSamplers, 500,
            [&](const Reader& reader) { return checkAnySpan(reader); });
  }
}

TEST_P(Spans, AtExactCoordinatesEveryPathEqualsTheOnePixelRead) {
  onRandomImages(Kind::image2d, Content::tame, kFastSamplers, 80, [&](const Reader& reader) {
    const Span span = random.exactSpan(reader.sampling().image);
    return inBothLayouts(
        [&](Layout layout) { return checkAgainstOnePixelReads(reader, layout, span); });
  });
}

// With a whole step and a fraction of 0.3, stepping as integers gives each pixel the origin's
// weight, while sampling gives it the weight of its own rounded coordinate. Either is accepted,
// pixel by pixel.
TEST_P(Spans, AtAnInexactOriginAPixelHasItsOwnWeightsOrTheOrigins) {
  onRandomImages(
      Kind::image2d, Content::tame, std::array{kBorder, kEdge}, 20, [&](const Reader& reader) {
        const model::Sampling& s = reader.sampling();
        Span span = random.exactSpan(s.image);
        for (int axis = 0; axis < 2; ++axis) {
          span.origin[axis] = std::floor(span.origin[axis]) + 0.3F;
          span.step[axis] = std::round(span.step[axis]);
        }
        const auto withOriginsWeights = [&](size_t j) {
          const auto taps = [&](int axis) {
            model::Taps own = model::linearTaps(s, axis, coordOf(span, j)[axis]);
            // Keeps the taps of the pixel's own coordinate and replaces only the weight.
            own.weight = (span.origin[axis] - 0.5F) - std::floor(span.origin[axis] - 0.5F);
            return own;
          };
          return model::bilinear(s, taps(0), taps(1), true, true);
        };
        return inBothLayouts([&](Layout layout) {
          return checkAgainstOnePixelReads(reader, layout, span, withOriginsWeights);
        });
      });
}

TEST_P(Spans, SpansThatIntegerSteppingWouldGetWrongEqualTheOnePixelRead) {
  // Several of these would wrap back into the image if stepped in 32 bits. In the second, 3 *
  // 1431655808 is 2^32 + 128, which wraps to 128, the last column of 129. In the fourth, 2^22 *
  // 1024 is 2^32, which wraps to row 0.
  const std::vector<std::pair<host::Extent, Span>> kCases = {
      {{2, 1, 1}, {0, 8, {-0.5F, 0.5F}, {0x1p29F, 0}}},
      {{129, 1, 1}, {0, 4, {0.5F, 0.5F}, {1431655808.0F, 0}}},
      {{8, 1, 1}, {0, 4, {0.5F, 0.5F}, {0x1p30F, 0}}},
      {{1, 4096, 1}, {1 << 22, 4, {0.5F, 0.5F}, {0, 1024}}},
      {{4, 4, 1}, {0, 4, {-3e9F, 3.5F}, {-1, -1}}},
      {{16, 1, 1}, {1 << 22, 8, {-0x1p23F, 0.5F}, {2, 0}}},
      {{2, 1, 1}, {-5, 4, {1.5F, 0.5F}, {1, 0}}},
      {{16, 2, 1}, {0, 8, {2.5F, -0.49999997F}, {1, 0}}},
      {{8388610, 1, 1}, {0, 4, {1e9F, 0.5F}, {0.5F, 0.25F}}},
      {{8, 1, 1}, {(1 << 26) + 2, 4, {-0x1p26F - 8, 0.5F}, {1, 0}}}};
  for (const auto& c : kCases) {
    // Each case runs with the guard on either side, since a wrong tap may fall before the image or
    // after it.
    for (const Placement placement : {Placement::afterGuard, Placement::beforeGuard}) {
      onImage(GuardedImage({c.first, placement}, Content::tame, 1), kFastSamplers, 1,
              [&](const Reader& reader) {
                return inBothLayouts([&](Layout layout) {
                  return checkAgainstOnePixelReads(reader, layout, c.second);
                });
              });
    }
  }
}

TEST_P(Spans, StalledIndicesStartNoCopy) {
  // In the first span the float index stays at 2^26 when 4 is added, so every quad has the same
  // coordinates. A copy begun there would move on through the row while the coordinates stand
  // still.
  for (const Span& span : {Span{1 << 26, 16, {-0x1p26F, 0.5F}, {1, 0}},
                           {(1 << 26) + 2, 8, {-0x1p26F - 8, 0.5F}, {1, 0}}}) {
    for (const Placement placement : {Placement::afterGuard, Placement::beforeGuard}) {
      onImage(GuardedImage({{8, 1, 1}, placement}, Content::tame, 1), std::array{1, 9}, 1,
              [&](const Reader& reader) {
                return inBothLayouts([&](Layout layout) { return reader.checkSpan(layout, span); });
              });
    }
  }
}

TEST_P(Spans, TheRowCopyTakesConsecutiveTexelsAndEachLayoutItsOwnViewOfANanStep) {
  const GuardedImage image({{1044, 2, 1}}, Content::tame, 1);
  const auto red = [&](int x) { return model::pixelAt({image.view(), GetParam(), {}}, x, 1)[0]; };
  // From index 1024 on these coordinates round up to the next texel, the last one out of the row.
  const Span roundsUp = {1000, 44, {1 - 0x1p-14F, 1.5F}, {1, 0}};
  // Pixel 39 is still copied and gets column 1039, although its own coordinate has rounded to
  // 1040. The next quad reaches 1044, the width, so it is sampled: pixel 40 reads column 1041 and
  // pixel 43 is outside.
  EXPECT_TRUE(are(redsOf(image, kNearestBorder, roundsUp, 39), red(1039), red(1039)));
  EXPECT_TRUE(are(redsOf(image, kNearestBorder, roundsUp, 40), red(1041), red(1041)));
  EXPECT_TRUE(are(redsOf(image, kNearestBorder, roundsUp, 43), 0, 0));
  EXPECT_TRUE(
      are(redsOf(image, kNearestBorder, {0, 8, {0.5F, 1.5F}, {1, NAN}}, 5), red(5), red(5)));
  // The step is left out of the coordinates for planes, so the row is copied there; interleaved,
  // every coordinate is NaN and reads the border.
  EXPECT_TRUE(are(redsOf(image, kNearestBorder, {0, 8, {0.5F, 1.5F}, {NAN, 0}}, 5), 0, red(5)));
  // A span whose largest index is 2^24 is still copied.
  const Span largestCopied = {(1 << 24) - 7, 8, {7 - 0x1p24F, 1.5F}, {NAN, 0}};
  EXPECT_TRUE(are(redsOf(image, kNearestBorder, largestCopied, 5), 0, red(5)));
  // One less a unit in the last place of the last index is too large a fraction for the copy.
  const Span sampled = {1, 1024, {1 - 0x1p-14F, 1.5F}, {1, 0}};
  // The last index is 1023, whose bound is 1 - 2^-14, exactly the fraction of this origin. The
  // span is therefore sampled, and pixel 1023, at index 1024, reads column 1025.
  EXPECT_TRUE(are(redsOf(image, kNearestBorder, sampled, 1023), red(1025), red(1025)));
}

// Row 0 is finite and row 1 infinite, so a centred pixel is NaN where its x blend ran.
TEST_P(Spans, OnlySomeFixedRowPairLoopsSkipTheBlendOfACentredQuad) {
  const GuardedImage image({{32, 2, 1}}, Content::tame, 1);
  paintRow(image, 1, 0x7C00);
  // Not a whole number, so the span is sampled at float coordinates. The excess is lost in
  // rounding at 20.5 and above, which leaves all four pixels centred.
  constexpr float kStep = 1 + 0x1p-23F;
  const auto reds = [&](SamplerIndex sampler, float y, float dx) {
    return redsOf(image, sampler, {0, 4, {20.5F, y}, {dx, 0}}, 0);
  };
  // Infinity means the x blend was skipped: at weight 0 it would compute inf + 0 * (inf - inf). At
  // y = 1.0 rows 0 and 1 count half each, which stays infinite if row 1 does.
  EXPECT_TRUE(are(reds(kEdge, 1.5F, kStep), INFINITY, INFINITY));
  EXPECT_TRUE(are(reds(kEdge, 1.0F, kStep), INFINITY, INFINITY));
  EXPECT_TRUE(are(reds(kBorder, 1.5F, kStep), NAN, NAN));
  // With two rows under a border, only the interleaved loop leaves the blend out.
  EXPECT_TRUE(are(reds(kBorder, 1.0F, kStep), INFINITY, NAN));
  for (const SamplerIndex sampler : {kEdge, kBorder}) {
    // Leftwards no loop leaves it out.
    for (const float y : {1.0F, 1.5F}) EXPECT_TRUE(are(reds(sampler, y, -kStep), NAN, NAN));
  }
}

// Between a texel of 0 and one of 1, a pixel is its weight: the origin's, or its own.
TEST_P(Spans, UnitLoopsIntoPlanesTakeOneMoreQuad) {
  const GuardedImage image({{16, 1, 1}}, Content::tame, 1);
  paintRow(image, 0, 0);
  image.set(3, 0, 0, {0x3C00});
  image.set(13, 0, 0, {0x3C00});
  // The same formula gives slightly different floats for 12.8 and 0.8, because 12.8 is rounded
  // more coarsely. That difference tells the two ways apart.
  const auto weightAt = [](float x) { return (x - 0.5F) - std::floor(x - 0.5F); };
  const Span rightwards = {0, 16, {0.8F, 0.5F}, {1, 0}};
  for (const SamplerIndex sampler : {kEdge, kBorder}) {
    // Pixel 12 blends column 12, a 0, with column 13, a 1. The last pixel of its quad has its
    // upper tap at 16, just past the row, so only the planes get the origin's weight.
    EXPECT_TRUE(are(redsOf(image, sampler, rightwards, 12), weightAt(12.8F), weightAt(0.8F)));
    // The lower taps go 10 to 7, 6 to 3 and 2 to -1. Two quads come before the one that oversteps,
    // an even number, so the planes take it into the run.
    EXPECT_TRUE(are(redsOf(image, sampler, {-11, 12, {0.3F, 0.5F}, {-1, 0}}, 8), weightAt(3.3F),
                    weightAt(0.3F)));
    // Here only one quad comes before the one that oversteps, so both layouts sample it.
    EXPECT_TRUE(are(redsOf(image, sampler, {-7, 8, {0.3F, 0.5F}, {-1, 0}}, 4), weightAt(3.3F),
                    weightAt(3.3F)));
  }
  // At y = 1.0 the second row lies below the image and counts half as zeros. That also rules out
  // the extra quad, so both layouts use the pixel's own weight.
  const float halved = weightAt(12.8F) / 2;
  EXPECT_TRUE(are(redsOf(image, kBorder, {0, 16, {0.8F, 1.0F}, {1, 0}}, 12), halved, halved));
}

TEST_P(Spans, WhatIsFilledWithTheBorderAndWhatIsSampled) {
  const GuardedImage image({{4, 16, 1}}, Content::tame, 1);
  // With red 1 in every texel, a result of 0 means border and a NaN means the pixel was sampled at
  // an infinite coordinate.
  for (int y = 0; y < 16; ++y) paintRow(image, y, 0x3C00);
  // The padding of a rejected span, and a span rejected for its lane 2.
  EXPECT_TRUE(are(redsOf(image, kBorder, {0, 1, {-0.5F, 0.5F}, {1, 0}}, 2), 0, 0));
  // Lane 2 is at 5 - 0.5 = 4.5, beyond a depth of 1, though a 2D read has no use for it.
  EXPECT_TRUE(are(redsOf(image, kBorder, {0, 4, {0.5F, 0.5F, 5}, {1, 0}}, 2), 0, 0));
  // An infinite x is sampled unless the span has been inside.
  EXPECT_TRUE(are(redsOf(image, kBorder, {-4, 8, {-10.3F, 3.25F}, {-3e38F, 0}}, 7), NAN, NAN));
  EXPECT_TRUE(are(redsOf(image, kBorder, {0, 8, {1.5F, 2.3F}, {3e38F, 0.3F}}, 7), NAN, NAN));
  // origin - 0.5 rounds to -8, so the integer tap of pixel 4 is outside while its coordinate is
  // not.
  EXPECT_TRUE(
      are(redsOf(image, kBorder, {8, 8, {-7.5F - 0x1p-21F, 0.5F}, {1, 1}}, 4), 0x1p-21F, 0x1p-21F));
  // Coming in leftwards, the pixel whose integer taps have not yet reached the image is filled.
  EXPECT_TRUE(are(redsOf(image, kBorder, {-15, 8, {-7.5F - 0x1p-21F, 15.5F}, {-1, 1}}, 3), 0, 0));
}

TEST_P(Spans, TheOriginIsLimitedUnderClampToEdge) {
  const GuardedImage image({{4, 1, 1}}, Content::tame, 1);
  const float first = model::pixelAt({image.view(), GetParam(), {}}, 0, 0)[0];
  // The origin is cut to 2^30, so pixel 1 is at 2^30 - 2^30 = 0 and reads the first texel. From
  // 3e9 itself it would be at about 1.9e9 and read the last.
  EXPECT_TRUE(are(redsOf(image, kEdge, {0, 4, {3e9F, 0.5F}, {-0x1p30F, 0}}, 1), first, first));
}

// The descriptor and every output pointer are null, so a call that touched any of them would
// crash. The transposed entry takes four outputs, one for each plane.
TEST_P(Spans, AnEmptyGenericSpanTouchesNothing) {
  for (const SamplerIndex sampler : {0, 11, 16, 25, 28}) {
    EXPECT_EQ(runtime().entry(interleaved::read_array_2d_ff, samplerAt(sampler))(
                  nullptr, 0, 0, nullptr, Float4{}, Float4{}),
              0);
    EXPECT_EQ(runtime().entry(transposed::read_array_2d_ff, samplerAt(sampler))(
                  nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, Float4{}, Float4{}),
              0);
  }
}

TEST_P(Spans, ThreadsThatShareADescriptorGetTheResultsOfOne) {
  const GuardedImage image({{41, 13, 1}}, Content::wild, 1);
  const auto readAll = [&] {
    // Each thread has its own generator with the same seed, so all of them make the same calls in
    // the same order.
    Generator inputs(seed());
    Pixels all;
    for (int i = 0; i < 800; ++i) {
      // i / 2 moves to the next sampler after two rounds, while i % 2 switches the layout, so each
      // sampler is used with both.
      const Reader reader(runtime(), image, kLegalSamplers[i / 2 % kLegalSamplers.size()]);
      const Span span = inputs.anySpan(reader.sampling());
      std::ranges::copy(reader.span(kLayouts[i % 2], span), std::back_inserter(all));
      // The span's origin and step serve here simply as the x and y coordinates of a quad.
      std::ranges::copy(reader.quad(kLayouts[i % 2], span.origin, span.step),
                        std::back_inserter(all));
      all.push_back(reader.pixel(Kind::image2d, span.origin));
    }
    return all;
  };
  std::array<Pixels, 8> results;
  std::vector<std::thread> threads;
  threads.reserve(results.size());
  // Each thread writes to its own element of results, and all are joined before anything is
  // compared.
  for (Pixels& result : results) threads.emplace_back([&] { result = readAll(); });
  for (std::thread& thread : threads) thread.join();
  // Read once more on this thread with no others running, as the result the eight must match.
  const Pixels alone = readAll();
  for (const Pixels& result : results) EXPECT_TRUE(holds(compare(result, alone, false)));
}

}  // namespace
}  // namespace half_rgba::test
