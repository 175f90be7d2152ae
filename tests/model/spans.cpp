// The span rules, followed quad by quad with a test at every step. The library works most of them
// out in closed form, so the two have little in common but their results.
#include <algorithm>
#include <cmath>
#include <functional>

#include "tests/model/model.h"

namespace half_rgba::model {
namespace {

bool all(const Lanes& lanes, const std::function<bool(float)>& test) {
  return std::all_of(lanes.begin(), lanes.end(), test);
}

Lanes plus(Lanes lanes, float addend) {
  for (float& lane : lanes) lane += addend;
  return lanes;
}

Lanes same(float value) { return {value, value, value, value}; }

/// One less a unit in the last place of the index.
float fractionBound(int32_t index) {
  // For index 1024, ilogb gives 10 and the bound is 1 - 2^-13. Index 0 has no such exponent and is
  // answered apart.
  return index == 0 ? 1.0F : 1.0F - std::ldexp(1.0F, std::ilogb(static_cast<float>(index)) - 23);
}

/// Stores one quad after another.
class Walk {
 public:
  Walk(const Sampling& sampling, Layout outputLayout, const Span& arguments)
      : s(sampling), layout(outputLayout), span(arguments) {
    for (int k = 0; k < 4; ++k) indices_[k] = static_cast<float>(wrapped(k));
  }

  // Its size is also the position of the walk, which more() and index() work from. Quads must be
  // added through put, or indices_ falls out of step with it.
  std::vector<Pixel> pixels;

  void genericLoop() {
    while (more()) put(readQuad(s, coords(0), coords(1)));
  }

 protected:
  Sampling s;
  Layout layout;
  // Held by value, because LinearWalk::run limits the origin in its own copy.
  Span span;

  // Counts whole quads: a span of 5 pixels is walked until 8 are stored.
  [[nodiscard]] bool more() const { return pixels.size() < 4 * span.quadCount(); }
  [[nodiscard]] float size(int axis) const { return static_cast<float>(s.image.extent[axis]); }

  /// The index of the next quad's pixel k.
  [[nodiscard]] int64_t index(int64_t k) const { return span.firstIndex + std::ssize(pixels) + k; }
  // The index wraps as an int32_t does, so the lane after INT32_MAX starts at INT32_MIN.
  [[nodiscard]] int32_t wrapped(int64_t k) const { return static_cast<int32_t>(index(k)); }

  // Covers the padding of the last quad too. It is worked out in double, in which these sums do
  // not wrap and stay exact for any first index.
  [[nodiscard]] double largestIndex() const {
    const double first = span.firstIndex;
    return std::max(std::fabs(first),
                    std::fabs(first + 4.0 * static_cast<double>(span.quadCount()) - 1));
  }

  [[nodiscard]] Lanes coords(int axis) const {
    Lanes lanes;
    // Uses the running float indices, not index(k), so that the rounding they gather shows in the
    // coordinates.
    for (int k = 0; k < 4; ++k) lanes[k] = span.origin[axis] + span.step[axis] * indices_[k];
    return lanes;
  }

  [[nodiscard]] const Lanes& indices() const { return indices_; }

  void put(const Quad& quad) {
    pixels.insert(pixels.end(), quad.begin(), quad.end());
    // Adding 4 in float can stall. At 2^26 floats are 8 apart, so 2^26 + 4 rounds back to 2^26
    // while index() goes on.
    indices_ = plus(indices_, 4);
  }

  // All four pixels are computed before put moves the walk, so the callback sees the coordinates
  // and indices of the quad being made.
  void putEach(const std::function<Pixel(int)>& pixel) {
    put({pixel(0), pixel(1), pixel(2), pixel(3)});
  }

  void fillRest(const Pixel& color) {
    while (more()) put({color, color, color, color});
  }

 private:
  Lanes indices_{};
};

// Nearest sampling under border addressing. A row walked in steps of 1 is copied as consecutive
// texels between a sampled quad or more at its start and one at its end; other spans go through
// the generic loop.
class NearestBorderWalk : public Walk {
 public:
  using Walk::Walk;

  void run() {
    const float x0 = span.origin[0], y0 = span.origin[1], dx = span.step[0], dy = span.step[1];
    // A NaN step passes as 0 in y and as 1 in x. The fraction test is negated so that a NaN origin
    // passes it as well.
    const bool unitRow =
        (dy == 0 || std::isnan(dy)) && (dx == 1 || std::isnan(dx)) &&
        !(x0 - std::floor(x0) >= fractionBound(static_cast<int32_t>(span.pixelCount - 1)));
    // Above 2^24 a float no longer holds every integer, so coordinates could stall or skip while
    // copied columns move on.
    if (!unitRow || largestIndex() > 0x1p24) return genericLoop();
    // A row outside the image, or a NaN y0, leaves nothing to read, and the whole span becomes
    // zeros.
    if (y0 >= 0 && y0 < size(1)) {
      if (s.normalized()) {
        while (more()) read(coords(0));
      } else if (layout == Layout::interleaved) {
        rowIntoPixels();
      } else {
        rowIntoPlanes();
      }
    }
    fillRest({});
  }

 private:
  void read(const Lanes& x) { put(readQuad(s, x, same(span.origin[1]))); }

  [[nodiscard]] bool inside(const Lanes& x) const {
    return all(x, [&](float lane) { return lane >= 0 && lane < size(0); });
  }

  // Takes four neighbouring columns whatever each lane's own coordinate has rounded to.
  void copy(int64_t column) {
    putEach([&](int k) { return pixelAt(s, column + k, static_cast<int64_t>(span.origin[1])); });
  }

  static bool placed(float x) { return x >= 0; }

  // Quads are sampled until every lane is at 0 or beyond. Copying then starts at lane 0's column
  // and ends when a coordinate leaves the row or fewer than four columns remain. One more quad is
  // sampled for the texels left over, and run fills the rest with zeros.
  void rowIntoPixels() {
    while (more() && !all(coords(0), placed)) read(coords(0));
    if (inside(coords(0))) {
      auto column = static_cast<int64_t>(coords(0)[0]);
      for (; more() && inside(coords(0)) && column + 4 <= s.image.extent[0]; column += 4)
        copy(column);
    }
    if (more()) read(coords(0));
  }

  void rowIntoPlanes() {
    // The step is left out of the sum, so a NaN step still gives usable coordinates here, while
    // coords(0) in rowIntoPixels turns them all into NaN.
    Lanes x = plus(indices(), span.origin[0]);
    for (; more() && !all(x, placed); x = plus(x, 4)) read(x);
    int copied = 0;
    if (inside(x)) {
      auto column = static_cast<int64_t>(x[0]);
      // Below 2^23 the length of the run follows from a formula; beyond, half a texel is lost in
      // it.
      const auto fits = [&] {
        if (size(0) >= 0x1p23F) return inside(plus(x, 4.0F * static_cast<float>(copied)));
        // With 10 columns and x[0] = 0.5, (10.5 - 0.5) * 0.25 = 2.5 allows two quads; the last two
        // texels fall to the sampled quad.
        return copied < static_cast<int>((size(0) + 0.5F - x[0]) * 0.25F);
      };
      for (; more() && fits() && column + 4 <= s.image.extent[0]; column += 4, ++copied)
        copy(column);
    }
    if (more()) read(plus(x, 4.0F * static_cast<float>(copied)));
  }
};

// Linear sampling at unnormalized coordinates, under a border or clamped to the edge. Where origin
// and step allow it, taps are stepped as integers and keep the origin's weight for every pixel;
// elsewhere each pixel is sampled at its own float coordinate.
class LinearWalk : public Walk {
 public:
  using Walk::Walk;

  void run() {
    if (s.border() && rejected()) return fillRest({});
    if (!s.border()) {
      // The comparison also sends a NaN origin to 2^30.
      for (float& lane : span.origin) lane = lane < 0x1p30F ? lane : 0x1p30F;
    }
    if (!integral(1)) return inlineQuads();
    if (!integral(0)) {
      const bool fixedRows = span.step[1] == 0 && entered(1) && !leaving(1);
      return fixedRows ? fixedRowPair() : inlineQuads();
    }
    if (span.step[1] != 0) return crossRow();
    // With neither axis moving, one pixel read serves the whole span.
    return span.step[0] == 0 ? fillRest(readPixel(s, Kind::image2d, span.origin)) : row();
  }

 private:
  [[nodiscard]] int32_t lastIndex() const {
    return static_cast<int32_t>(span.firstIndex + span.pixelCount - 1);
  }

  // Tests the first and last pixel in all four lanes, including those a 2D read does not use; lane
  // 3 counts as an axis of size 1. A coordinate of -0.5 is already out, since its centred tap is
  // -1.
  [[nodiscard]] bool rejected() const {
    for (int lane = 0; lane < 4; ++lane) {
      const float first = span.origin[lane] + span.step[lane] * static_cast<float>(span.firstIndex);
      const float last = span.origin[lane] + span.step[lane] * static_cast<float>(lastIndex());
      if ((first > last ? first : last) <= -0.5F) return true;
      if ((lane < 3 ? size(lane) : 1.0F) <= (first < last ? first : last) - 0.5F) return true;
    }
    return false;
  }

  // Integer steps need a whole step and coordinates below 2^23, under which a float can still hold
  // half a texel. The fraction bound keeps an origin just short of a whole number from rounding up
  // along the way.
  [[nodiscard]] bool integral(int axis) const {
    const float step = span.step[axis], t = span.origin[axis] - 0.5F;
    return step == std::floor(step) && t - std::floor(t) < fractionBound(lastIndex()) &&
           std::fabs(span.origin[axis]) < 0x1p23F && std::fabs(step) * largestIndex() < 0x1p23;
  }

  void fallBack() { put(readQuad(s, coords(0), coords(1))); }

  // Spans sampled at their float coordinates.

  [[nodiscard]] Taps tapsOf(int axis, int k) const { return linearTaps(s, axis, coords(axis)[k]); }

  void blendEach(bool blendX, bool blendY) {
    putEach([&](int k) { return bilinear(s, tapsOf(0, k), tapsOf(1, k), blendX, blendY); });
  }

  // The loops run in order and none is returned to. A blank quad is filled without sampling before
  // the first one that touches the image, and again after a quad has been wholly inside; in
  // between it is sampled, so an infinite coordinate gives NaN. Under clamp to edge no tap is
  // negative and nothing is blank.
  void inlineQuads() {
    const auto everyPixel = [&](auto test) {
      return std::ranges::all_of(std::array{0, 1, 2, 3},
                                 [&](int k) { return test(tapsOf(0, k), tapsOf(1, k)); });
    };
    const auto blank = [](Taps x, Taps y) {
      return std::max(x.lower, x.upper) < 0 || std::max(y.lower, y.upper) < 0;
    };
    const auto inside = [](Taps x, Taps y) {
      return std::min({x.lower, x.upper, y.lower, y.upper}) >= 0;
    };
    while (more() && everyPixel(blank)) put({});
    while (more() && !everyPixel(inside)) blendEach(true, true);
    while (more() && !everyPixel(blank)) blendEach(true, true);
    fillRest({});
  }

  void fixedRowPair() {
    const bool ascending = span.step[0] >= 0;
    const bool twoRows = !linearTaps(s, 1, span.origin[1]).centreHit;
    // Decides whether the inner loop may leave out the x blend of a quad whose lanes are all
    // centred. This shows only where a blend of weight 0 changes the pixel, as with an infinite
    // texel.
    const bool shortcut = ascending && (!s.border() || (twoRows && layout == Layout::interleaved));
    const auto before = [&](float x) { return ascending ? x <= -0.5F : size(0) <= x - 0.5F; };
    const auto outside = [&](float x) { return x <= -0.5F || size(0) <= x - 0.5F; };
    // At x = size - 0.5 the tap is the last texel and centred, so no second tap beyond the row is
    // needed.
    const auto inside = [&](float x) { return x >= 0.5F && x - 0.5F <= size(0) - 1; };
    const auto centred = [](float x) { return x - 0.5F == std::floor(x - 0.5F); };
    const auto fallBackInRow = [&] { put(readQuad(s, coords(0), same(span.origin[1]))); };
    while (s.border() && more() && all(coords(0), before)) put({});
    while (more() && !all(coords(0), inside)) fallBackInRow();
    while (more() && all(coords(0), inside))
      blendEach(!(shortcut && all(coords(0), centred)), twoRows);
    while (more() && !(s.border() && all(coords(0), outside))) fallBackInRow();
    fillRest({});
  }

  // Spans whose taps are stepped as integers.

  /// The taps of the next quad's pixel k, which may be outside on either side.
  [[nodiscard]] Taps stepped(int axis, int k) const {
    // For origin 0.8, step 1 and index 12, the lower tap is 0 + 12 and the weight is that of 0.8,
    // not of the separately rounded 12.8.
    const float t = span.origin[axis] - 0.5F;
    const int64_t lower =
        static_cast<int64_t>(std::floor(t)) + static_cast<int64_t>(span.step[axis]) * index(k);
    const bool centred = t == std::floor(t);
    return {lower, centred ? lower : lower + 1, t - std::floor(t), centred};
  }

  [[nodiscard]] bool descends(int axis) const { return span.step[axis] < 0; }
  // On a descending axis pixel 3 has the lowest tap and pixel 0 the highest.
  [[nodiscard]] int64_t lowest(int axis) const {
    return stepped(axis, descends(axis) ? 3 : 0).lower;
  }
  [[nodiscard]] int64_t highest(int axis) const {
    return stepped(axis, descends(axis) ? 0 : 3).upper;
  }

  [[nodiscard]] bool before(int axis) const {
    return descends(axis) ? lowest(axis) >= s.image.extent[axis] : highest(axis) < 0;
  }
  // Looks only at the side the span comes in from; leaving() tests the far side.
  [[nodiscard]] bool entered(int axis) const {
    return descends(axis) ? highest(axis) < s.image.extent[axis] : lowest(axis) >= 0;
  }
  [[nodiscard]] bool leaving(int axis) const {
    return descends(axis) ? lowest(axis) < 0 : highest(axis) >= s.image.extent[axis];
  }
  [[nodiscard]] bool past(int axis) const {
    return descends(axis) ? highest(axis) < 0 : lowest(axis) >= s.image.extent[axis];
  }

  void blendStepped() {
    const auto addressed = [&](int axis, int k) {
      Taps taps = stepped(axis, k);
      if (s.border()) return taps;
      taps.lower = std::clamp<int64_t>(taps.lower, 0, s.image.extent[axis] - 1);
      taps.upper = std::clamp<int64_t>(taps.upper, 0, s.image.extent[axis] - 1);
      return taps;
    };
    putEach([&](int k) {
      const Taps x = addressed(0, k), y = addressed(1, k);
      // The x blend depends on the origin alone, so taps clamped onto one column are still
      // blended. In y, rows clamped together are not.
      return bilinear(s, x, y, !x.centreHit, y.lower != y.upper);
    });
  }

  [[nodiscard]] Pixel edgeColor() const {
    return s.border() ? Pixel{} : readPixel(s, Kind::image2d, {coords(0)[0], span.origin[1]});
  }

  // Lets the run into planes go on by one quad that just oversteps the row, so that quad gets the
  // origin's weight. Rightwards its last upper tap must equal the width; leftwards its lowest tap
  // must be -1 and the run so far an even number of quads.
  [[nodiscard]] bool takesOneMoreQuad(int runLength) const {
    if (layout != Layout::transposed || runLength == 0 || stepped(0, 0).centreHit) return false;
    if (s.border() && highest(1) >= s.image.extent[1]) return false;
    if (span.step[0] == 1) return highest(0) == s.image.extent[0];
    return span.step[0] == -1 && lowest(0) == -1 && runLength % 2 == 0;
  }

  void row() {
    for (const Pixel color = edgeColor(); more() && before(0);) put({color, color, color, color});
    // One sampled quad is enough: if its highest tap has reached the image, the next quad starts
    // at tap 0 or later.
    if (more() && !entered(0)) fallBack();
    int runLength = 0;
    for (; more() && !leaving(0); ++runLength) blendStepped();
    if (more() && takesOneMoreQuad(runLength)) blendStepped();
    if (more() && !past(0)) fallBack();
    fillRest(edgeColor());
  }

  void crossRow() {
    while (s.border() && more() && (before(0) || before(1))) put({});
    while (more() && !(entered(0) && entered(1))) fallBack();
    while (more() && !leaving(0) && !leaving(1)) blendStepped();
    while (more() && !(s.border() && past(0) && past(1))) {
      fallBack();
      // Moving leftwards under a border, one quad is sampled after the run and the rest become
      // zeros, even if some of their taps are still inside.
      if (s.border() && descends(0)) break;
    }
    fillRest({});
  }
};

}  // namespace

// Picks the walk by filter, address mode and coordinate kind. The result holds whole quads, so it
// can be up to three pixels longer than the span.
std::vector<Pixel> readSpan(const Sampling& s, Layout layout, const Span& span) {
  if (s.border() && !s.linear()) {
    NearestBorderWalk walk(s, layout, span);
    walk.run();
    return walk.pixels;
  }
  const bool toEdge = s.sampler.addressMode == AddressMode::clamp_edge;
  if (s.linear() && !s.normalized() && (s.border() || toEdge)) {
    LinearWalk walk(s, layout, span);
    walk.run();
    return walk.pixels;
  }
  Walk walk(s, layout, span);
  walk.genericLoop();
  return walk.pixels;
}

}  // namespace half_rgba::model
