// Memory between unmapped pages, and images that lie against one of them.
#pragma once

#include <cstdint>

#include "tests/model/model.h"

namespace half_rgba::test {

/// Zeroed pages that cost nothing until they are touched.
class GuardedMemory {
 public:
  explicit GuardedMemory(size_t leastBytes);
  ~GuardedMemory();
  GuardedMemory(const GuardedMemory&) = delete;
  GuardedMemory& operator=(const GuardedMemory&) = delete;

  [[nodiscard]] uint8_t* begin() const { return begin_; }
  [[nodiscard]] uint8_t* end() const { return begin_ + size_; }

 private:
  size_t size_;
  uint8_t* begin_;
};

enum class Placement { afterGuard, beforeGuard };

enum class Content {
  tame,  ///< Finite halves without -0, for which every path agrees with the one-pixel read.
  wild,  ///< Also -0, infinities and NaN, which show whether a blend ran.
};

struct ImageShape {
  host::Extent extent;
  Placement placement = Placement::beforeGuard;
  uint64_t rowPadding = 0;  ///< In bytes: an odd number makes texels unaligned.
  uint64_t slicePadding = 0;
};

/// An image of random texels; on a long axis, only near its ends. Under AddressSanitizer the
/// padding around the texels is poisoned too.
class GuardedImage {
 public:
  GuardedImage(const ImageShape& shape, Content content, uint32_t seed);
  ~GuardedImage();
  GuardedImage(const GuardedImage&) = delete;
  GuardedImage& operator=(const GuardedImage&) = delete;

  [[nodiscard]] const model::Image& view() const { return view_; }
  [[nodiscard]] const ImageDescriptor* desc() const { return &desc_; }

  void set(int64_t x, int64_t y, int64_t z, const model::Texel& texel) const;

 private:
  void fill(Content content, uint32_t seed) const;

  model::Image view_;
  GuardedMemory memory_;
  ImageDescriptor desc_;
};

}  // namespace half_rgba::test
