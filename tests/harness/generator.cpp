/*
 * Draws image shapes, coordinates and spans, weighted towards edges, texel centres and float
 * limits. Coordinates are chosen in texels, and inUnits divides them by the extent where the
 * sampler is normalized. Lanes come from scattered, or from columns and rows, which imitate runs
 * and then sometimes spoil a lane; anySpan likewise distorts what exactSpan returns. All draws
 * share one random sequence, so adding or reordering one changes what a seed produces afterwards.
 */
#include "tests/harness/generator.h"

#include <bit>
#include <cmath>

namespace half_rgba::test {

ImageShape Generator::shape(Kind kind) {
  const bool oneRow = kind == Kind::image1d || kind == Kind::array1d;
  const bool oneSlice = kind == Kind::image1d || kind == Kind::image2d;
  // A repeated entry is drawn more often. Candidates that are themselves draws are all evaluated
  // before one is picked, so each uses up random bits.
  return {.extent = {oneOf({1, 2, 3, 4, 5, 7, 8, 8, 9, 12, 16, 16, 23, 32, 41}),
                     oneRow ? 1 : oneOf({1, 2, 3, 4, 8, 13, 16, 41}),
                     oneSlice ? 1 : oneOf({1, 2, 3, 4, 5})},
          .placement = oneOf({Placement::afterGuard, Placement::beforeGuard}),
          .rowPadding = oneOf<uint64_t>({0, 0, 1, 6, 8, 24}),
          .slicePadding = oneOf<uint64_t>({0, 3, 40})};
}

// 24 bits fit a float exactly, so the result stays below 1. All 32 bits could round up to 1.
float Generator::fraction() { return static_cast<float>(bits() >> 8) * 0x1p-24F; }

float Generator::hostile() {
  if (oneIn(4)) return std::bit_cast<float>(bits());
  const float magnitude =
      oneOf({NAN, INFINITY, 0.0F, 1e-9F, 0x1p-25F, 1e-45F, 0x1p23F, 0x1p23F + 1, 0x1p24F, 0x1p29F,
             0x1p30F, 0x1p31F - 128, 0x1p31F, 3e9F, 0x1p32F, 0x1p32F + 512, 1e30F, 3e38F});
  return oneIn(2) ? magnitude : -magnitude;
}

float Generator::inTexels(int32_t extent) {
  // For an extent of 8 the three choices are -2 to 9, -1 to 2 and 6 to 8: anywhere, the lower edge
  // and the upper edge.
  const auto whole =
      static_cast<float>(oneOf({between(-2, extent + 1), between(-1, 2), extent - between(0, 2)}));
  const float coord = whole + oneOf({0.0F, 0.5F, 0.5F, 0.25F, fraction(), fraction()});
  return oneIn(6) ? std::nextafter(coord, oneOf({-INFINITY, INFINITY})) : coord;
}

float Generator::inUnits(const model::Sampling& s, int axis, float texels) {
  return s.normalized() ? texels / static_cast<float>(s.image.extent[axis]) : texels;
}

float Generator::coord(const model::Sampling& s, int axis) {
  if (oneIn(10)) return hostile();
  const float coord = inUnits(s, axis, inTexels(s.image.extent[axis]));
  return s.normalized() && oneIn(4) ? coord + static_cast<float>(between(-3, 3)) : coord;
}

Lanes Generator::scattered(const model::Sampling& s, int axis) {
  Lanes lanes;
  const bool inside = oneIn(3);
  // Lanes inside run from the first texel centre to the last; an extent of 1 leaves just 0.5.
  const auto room = static_cast<float>(s.image.extent[axis] - 1);
  for (float& lane : lanes)
    lane = inside ? inUnits(s, axis, 0.5F + room * fraction()) : coord(s, axis);
  return lanes;
}

int32_t Generator::intCoord(int32_t extent) {
  // (1 << 24) + 1 is the first positive integer that a float cannot hold.
  if (oneIn(6)) return oneOf({INT32_MIN, INT32_MAX, INT32_MAX - 63, (1 << 24) + 1, extent, -1});
  return oneOf({between(-2, extent + 1), extent - 1});
}

void Generator::spoilOneLane(const model::Sampling& s, int axis, Lanes& lanes) {
  float& lane = lanes[between(0, 3)];
  lane = oneOf({coord(s, axis), NAN, lane + inUnits(s, axis, oneOf({-1.0F, -0.5F, 0.5F, 1.0F}))});
}

Lanes Generator::columns(const model::Sampling& s) {
  if (oneIn(5)) return scattered(s, 0);
  const int width = s.image.extent[0];
  const int step = oneOf({1, 1, 1, 2, 2, 0, -1, 3});
  // The second choice fixes the last lane instead of the first: width 8, step 1 and a draw of 1
  // give first = 4, so the lanes cover columns 4 to 7.
  const int first = oneOf({between(-1, 1), width - 3 * step - between(0, 3), between(0, width)});
  const bool centred = oneIn(3);
  Lanes lanes;
  for (int k = 0; k < 4; ++k) {
    // Linear taps start at coord - 0.5, so an offset from 0.5 up to 1.5 keeps the lower tap in the
    // chosen column. Nearest reads need an offset below 1 for that.
    const float offset = centred ? 0.5F : 0.5F + (s.linear() ? 1.0F : 0.5F) * fraction();
    lanes[k] = inUnits(s, 0, static_cast<float>(first + k * step) + offset);
  }
  if (oneIn(3)) spoilOneLane(s, 0, lanes);
  return lanes;
}

Lanes Generator::rows(const model::Sampling& s) {
  if (oneIn(5)) return scattered(s, 1);
  const int height = s.image.extent[1];
  const auto row =
      static_cast<float>(oneOf({-1, 0, height - 2, height - 1, between(0, height - 1)}));
  const bool centred = oneIn(3);
  Lanes lanes;
  for (float& lane : lanes) lane = inUnits(s, 1, row + 0.5F + (centred ? 0 : fraction()));
  if (oneIn(5)) spoilOneLane(s, 1, lanes);
  return lanes;
}

Span Generator::exactSpan(const model::Image& image) {
  // Multiples of 1/256 keep the arithmetic below exact: step * index is at most 5 * 256 * 1571 =
  // 2010880 of them, under 2^24.
  const auto fine = [&](int low, int high) {
    return static_cast<float>(between(256 * low, 256 * high)) / 256;
  };
  const auto whole = [&] {
    return oneOf({1.0F, 1.0F, 1.0F, -1.0F, -1.0F, 2.0F, -2.0F, 3.0F, -5.0F, 0.0F, -0.0F});
  };
  Span span = {
      .firstIndex = oneOf({0, between(-20, 20), between(-1500, 1500)}),
      .pixelCount = static_cast<size_t>(oneOf({between(0, 9), between(10, 70), between(10, 70)})),
      .origin = {},
      .step = {oneIn(3) ? fine(-2, 2) : whole(),
               oneOf({0.0F, 0.0F, 0.0F, -0.0F, whole(), whole(), fine(-1, 1)})}};
  // Some pixel near the span lies near the image.
  const auto index =
      static_cast<float>(span.firstIndex + between(-2, static_cast<int>(span.pixelCount) + 1));
  for (int axis = 0; axis < 2; ++axis) {
    const int extent = image.extent[axis];
    const int texel = oneOf(
        {between(-2, 0), extent - between(0, 1), between(0, extent - 1), between(0, extent - 1)});
    // Solves origin + step * index = position. With step 2, index 10 and position 3.5, the origin
    // is -16.5.
    span.origin[axis] =
        static_cast<float>(texel) + oneOf({0.5F, 0.0F, fine(0, 1)}) - span.step[axis] * index;
  }
  return span;
}

Span Generator::anySpan(const model::Sampling& s) {
  Span span = exactSpan(s.image);
  for (int axis = 0; axis < 2; ++axis) {
    float& origin = span.origin[axis];
    float& step = span.step[axis];
    origin += oneOf({0.0F, 0.3F, fraction(), std::ldexp(oneOf({-1.0F, 1.0F}), -between(10, 25))});
    // Going towards 2 * step moves one float away from zero, whichever sign the step has.
    if (step != 0 && oneIn(6)) step = oneOf({step * 0.6F, std::nextafter(step, 2 * step)});
    // A normalized step of 1 is kept at times: nearest spans under clamp to border look for it.
    if (!oneIn(4)) step = inUnits(s, axis, step);
    origin = inUnits(s, axis, origin);
    if (oneIn(20)) origin = hostile();
    if (oneIn(20)) step = hostile();
  }
  if (oneIn(12)) {
    const int32_t far = oneOf({1 << 20, 1 << 22, 1 << 23, 1 << 24, 1 << 26, INT32_MAX - 8});
    // Pixel `index` now lands about where pixel 0 lay, but as the sum of two large terms that
    // nearly cancel. The limit of INT32_MAX - 8 leaves room for the added 8.
    const int32_t index = oneOf({far, -far}) + between(-8, 8);
    for (int axis = 0; axis < 2; ++axis)
      span.origin[axis] -= span.step[axis] * static_cast<float>(index);
    span.firstIndex = index;
  }
  if (oneIn(40)) span.origin[between(2, 3)] = oneOf({-1.0F, 5.0F, NAN});
  return span;
}

}  // namespace half_rgba::test
