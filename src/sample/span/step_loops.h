// The loops for quads whose taps are whole steps apart and whose columns are all inside the image.
// They work out no coordinate, and blend both rows in one pass, so the output is written once and
// never read.
#pragma once

#include "sample/four_wide/gather.h"
#include "sample/span/integral_steps.h"

namespace half_rgba {
namespace {

/// The lower tap of a pixel in one of its rows, and the way to the same tap of the next pixel.
struct TapCursor {
  const HalfTexel* texel;
  ByteOffset stride;
};

/// A run of quads [begin, end) with the same weights; the cursors stand at its first pixel.
struct StepRun {
  size_t begin, end;
  TapCursor top, bottom;
  bool blendsX, blendsY;
  float fx, fy;
};

/// Stands for the step of a loop that takes its stride from the cursor.
constexpr int kAnyStep = 0;

// A row reader's next() gives the next quad of one row, blended along x, in the blend order of
// kLayout.

/// Reads the taps of each pixel by themselves. A step known to the compiler saves address
/// arithmetic, and lets it join the loads of neighbours.
template <int kStep, bool kBlendsX, Layout L>
class SteppedRow {
 public:
  static constexpr Layout kLayout = L;

  SteppedRow(TapCursor cursor, float fx) : cursor_(cursor), fx_(uniformQuad(splat(fx))) {}

  Quad next() {
    const HalfTexel *p0 = nextPixel(), *p1 = nextPixel(), *p2 = nextPixel(), *p3 = nextPixel();
    if constexpr (kBlendsX) return blendTapPairs<L>(p0, p1, p2, p3, fx_);
    if constexpr (kStep == 1) return widenTaps<L>(loadAdjacentQuad(p0));
    return widenTaps<L>({loadTexels(p0, p1), loadTexels(p2, p3)});
  }

 private:
  const HalfTexel* nextPixel() {
    const HalfTexel* const pixel = cursor_.texel;
    cursor_.texel = offsetBy(pixel, kStep == kAnyStep ? cursor_.stride : kStep * kTexelBytes);
    return pixel;
  }

  TapCursor cursor_;
  Quad fx_;
};

/// At a step of one texel, the tap ahead of one pixel is the tap behind the next. Carrying it over
/// widens each texel once.
template <int kStep>
class CarriedRow {
 public:
  static constexpr Layout kLayout = Layout::interleaved;

  CarriedRow(TapCursor cursor, float fx)
      : ahead_({cursor.texel + (kStep > 0 ? 1 : 0), cursor.stride}, fx),
        carried_(uniformQuad(widenTexel(loadTexel(cursor.texel + (kStep > 0 ? 0 : 1))))),
        fx_(uniformQuad(splat(fx))) {}

  Quad next() {
    const Quad ahead = ahead_.next();
    const Quad behind = window<3>(carried_, ahead);
    carried_ = ahead;
    return kStep > 0 ? lerp(behind, ahead, fx_) : lerp(ahead, behind, fx_);
  }

 private:
  SteppedRow<kStep, false, kLayout> ahead_;
  Quad carried_;  ///< Only its last pixel counts.
  Quad fx_;
};

template <class Row, class Output>
[[gnu::noinline]] void blendRun(const StepRun& run, Output out) {
  const auto store = [&](size_t r, Quad quad) {
    constexpr Layout L = Output::kLayout;
    out.store(r, toLayout<L>(Row::kLayout == L ? quad : toBlendOrder<L>(quad)));
  };
  const size_t end = run.end;
  Row top(run.top, run.fx);
  if (run.blendsY) {
    Row bottom(run.bottom, run.fx);
    const Quad fy = uniformQuad(splat(run.fy));
    // The rows are read one quad ahead, so that the y blend never waits for them.
    Quad above = top.next(), below = bottom.next();
    for (size_t r = run.begin; r < end - 1; ++r) {
      const Quad pixels = lerp(above, below, fy);
      above = top.next();
      below = bottom.next();
      store(r, pixels);
    }
    store(end - 1, lerp(above, below, fy));
  } else {
    for (size_t r = run.begin; r < end; ++r) store(r, top.next());
  }
}

/// UnitStepLoop for steps of 1 and -1, DoubleStepLoop for 2 and -2, GenericStepLoop for kAnyStep.
/// The run must not be empty.
template <int kStep, class Output>
inline void stepLoop(const StepRun& run, Output out) {
  if (!run.blendsX) return blendRun<SteppedRow<kStep, false, Output::kLayout>>(run, out);
  if constexpr (kStep == 1 || kStep == -1) {
    blendRun<CarriedRow<kStep>>(run, out);
  } else {
    blendRun<SteppedRow<kStep, true, Output::kLayout>>(run, out);
  }
}

}  // namespace
}  // namespace half_rgba
