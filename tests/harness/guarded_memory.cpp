/*
 * Maps pages between two inaccessible ranges and lays random test images against one end, so that
 * an access just past that end faults at once. The layout is worked out first, since its byte
 * count sizes the mapping. The image is then placed, described to the library, filled from the
 * seed and, when small, poisoned around its texels; the destructor repeats the size test before
 * lifting the poison.
 */
#include "tests/harness/guarded_memory.h"

#include <sys/mman.h>

#include <cstring>
#include <random>
#include <stdexcept>

#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#endif

namespace half_rgba::test {
namespace {

constexpr size_t kPageBytes = 4096;
constexpr size_t kGuardBytes = 64 * kPageBytes;

/// Images beyond this are neither filled whole nor poisoned, which would take memory.
constexpr size_t kSmallImageBytes = 1 << 20;

void setPoisoned([[maybe_unused]] const uint8_t* begin, [[maybe_unused]] size_t size,
                 [[maybe_unused]] bool poisoned) {
#if __has_feature(address_sanitizer)
  (poisoned ? __asan_poison_memory_region : __asan_unpoison_memory_region)(begin, size);
#endif
}

model::Image layOut(const ImageShape& shape) {
  const uint64_t rowPitch = shape.extent[0] * sizeof(HalfTexel) + shape.rowPadding;
  return {nullptr, shape.extent, rowPitch, shape.extent[1] * rowPitch + shape.slicePadding};
}

/// From the first byte of the first texel to the last byte of the last.
size_t byteCount(const model::Image& image) {
  // The padding after the last row and slice is left out, so that the last texel itself can touch
  // the guard.
  return image.extent[0] * sizeof(HalfTexel) + (image.extent[1] - 1) * image.rowPitch +
         (image.extent[2] - 1) * image.slicePitch;
}

// In wild content the high bits send about one half in ten to the table, and the low bits pick the
// entry. Otherwise -0, infinities and NaN lose their sign and top exponent bit: 0x8000 becomes 0,
// and 0xFC00 becomes 0x3C00, which is 1.
uint16_t randomHalf(Content content, std::minstd_rand& random) {
  constexpr std::array<uint16_t, 8> kOdd = {0x8000, 0x8000, 0x8000, 0x7C00,
                                            0x7C00, 0xFC00, 0xFE55, 0x7C01};
  const auto bits = static_cast<uint32_t>(random());
  if (content == Content::wild && (bits >> 16) % 10 == 0) return kOdd[bits % kOdd.size()];
  const auto half = static_cast<uint16_t>(bits);
  return half == 0x8000 || (half & 0x7C00) == 0x7C00 ? half & 0x3FFF : half;
}

}  // namespace

// Protection works by page, so the size is rounded up: 4097 bytes become 8192.
GuardedMemory::GuardedMemory(size_t leastBytes)
    : size_((leastBytes + kPageBytes - 1) / kPageBytes * kPageBytes) {
  void* const mapping = mmap(nullptr, size_ + 2 * kGuardBytes, PROT_NONE,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) throw std::runtime_error("cannot map guarded memory");
  begin_ = static_cast<uint8_t*>(mapping) + kGuardBytes;
  if (mprotect(begin_, size_, PROT_READ | PROT_WRITE) != 0) {
    throw std::runtime_error("cannot open guarded memory");
  }
}

GuardedMemory::~GuardedMemory() { munmap(begin_ - kGuardBytes, size_ + 2 * kGuardBytes); }

GuardedImage::GuardedImage(const ImageShape& shape, Content content, uint32_t seed)
    : view_(layOut(shape)), memory_(byteCount(view_)) {
  view_.bytes =
      shape.placement == Placement::afterGuard ? memory_.begin() : memory_.end() - byteCount(view_);
  desc_ = host::describeImage(view_.bytes, view_.extent, view_.rowPitch, view_.slicePitch);
  fill(content, seed);
  if (byteCount(view_) > kSmallImageBytes) return;
  setPoisoned(memory_.begin(), memory_.end() - memory_.begin(), true);
  for (int z = 0; z < view_.extent[2]; ++z) {
    for (int y = 0; y < view_.extent[1]; ++y) {
      setPoisoned(view_.at(0, y, z), view_.extent[0] * sizeof(HalfTexel), false);
    }
  }
}

// The body runs before memory_ is destroyed, so the poison is lifted while the pages are still
// mapped.
GuardedImage::~GuardedImage() {
  if (byteCount(view_) > kSmallImageBytes) return;
  setPoisoned(memory_.begin(), memory_.end() - memory_.begin(), false);
}

void GuardedImage::set(int64_t x, int64_t y, int64_t z, const model::Texel& texel) const {
  // Copied as bytes, because odd padding leaves texels unaligned.
  std::memcpy(view_.at(x, y, z), texel.data(), sizeof texel);
}

void GuardedImage::fill(Content content, uint32_t seed) const {
  constexpr int kNearEnd = 32;
  const bool whole = byteCount(view_) <= kSmallImageBytes;
  const auto next = [&](int i, int axis) {
    // On a large image, an axis of 1000 visits 0 to 32 and then 968 to 999. For an axis of 40 the
    // maximum gives 33, so the index does not step back.
    return !whole && i == kNearEnd ? std::max(i + 1, view_.extent[axis] - kNearEnd) : i + 1;
  };
  std::minstd_rand random(seed);
  const auto half = [&] { return randomHalf(content, random); };
  for (int z = 0; z < view_.extent[2]; z = next(z, 2)) {
    for (int y = 0; y < view_.extent[1]; y = next(y, 1)) {
      for (int x = 0; x < view_.extent[0]; x = next(x, 0))
        set(x, y, z, {half(), half(), half(), half()});
    }
  }
}

}  // namespace half_rgba::test
