// The taps of several quads, found ahead of their blends.
//
// From a coordinate to a texel's address is a long chain of dependent steps, and a loop that does
// one quad at a time spends a third of its time waiting on it. With the taps of a block already in
// memory, the blends load their indices at once. The wait between two blocks is shared by all
// quads of a block, and beyond eight nothing more is gained.
#pragma once

#include <stddef.h>

namespace half_rgba {
namespace {

template <class QuadTaps>
class TapBlock {
 public:
  /// Calls `find(taps)` for up to `quadsLeft` quads, until it returns false.
  template <class Find>
  TapBlock(size_t quadsLeft, Find find) {
    const size_t wanted = quadsLeft < kCapacity ? quadsLeft : kCapacity;
    size_t count = 0;
#pragma nounroll
    while (count < wanted && find(quads_[count])) ++count;
    count_ = count;
  }

  /// Whether the run may go on after this block.
  [[nodiscard]] bool isFull() const { return count_ == kCapacity; }

  /// Stores `blend(taps)` of each quad from quad r on, and returns the next r.
  template <class Output, class Blend>
  [[nodiscard]] size_t store(size_t r, Output out, Blend blend) const {
#pragma nounroll
    for (size_t i = 0; i < count_; ++i) out.store(r + i, blend(quads_[i]));
    return r + count_;
  }

 private:
  static constexpr size_t kCapacity = 8;

  QuadTaps quads_[kCapacity];
  size_t count_;
};

}  // namespace
}  // namespace half_rgba
