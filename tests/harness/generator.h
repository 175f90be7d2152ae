// Seeded inputs that dwell where samplers go wrong: centres, edges, runs and their near misses.
#pragma once

#include <random>

#include "tests/harness/reader.h"

namespace half_rgba::test {

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  uint32_t bits() { return static_cast<uint32_t>(random_()); }
  int between(int low, int high) { return low + static_cast<int>(bits() % (high - low + 1)); }
  bool oneIn(uint32_t n) { return bits() % n == 0; }

  template <class Value>
  Value oneOf(std::initializer_list<Value> values) {
    return values.begin()[bits() % values.size()];
  }

  /// Odd sizes, one-texel axes, padded pitches, against either guard.
  ImageShape shape(Kind kind);

  /// Any coordinate, hostile ones included, in the sampler's units.
  float coord(const model::Sampling& s, int axis);
  Lanes scattered(const model::Sampling& s, int axis);
  int32_t intCoord(int32_t extent);

  /// Four x that mostly make a run at either end of the row, or only just fail to.
  Lanes columns(const model::Sampling& s);
  /// Four y that mostly share their rows.
  Lanes rows(const model::Sampling& s);

  /// A span of any direction that enters, crosses, leaves or misses the image. Its origin and step
  /// are multiples of 1/256 in texels, so that no coordinate rounds.
  Span exactSpan(const model::Image& image);
  /// The same with origins and steps that round, huge or non-finite values and far indices.
  Span anySpan(const model::Sampling& s);

 private:
  float fraction();
  float hostile();
  float inTexels(int32_t extent);
  float inUnits(const model::Sampling& s, int axis, float texels);
  void spoilOneLane(const model::Sampling& s, int axis, Lanes& lanes);

  std::mt19937 random_;
};

}  // namespace half_rgba::test
