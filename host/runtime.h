// The least that stands in for an OpenCL runtime: it loads the library, picks a build, describes
// images and finds entries. Whatever goes wrong is thrown as a std::runtime_error.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "half_rgba/half_rgba.h"
#include "host/wide_calls.h"

namespace half_rgba::host {

/// From the plainest to the best.
enum class BuildVariant { SSE3, SSE41, AVX10, F16C };

inline constexpr std::array kAllBuilds = {BuildVariant::SSE3, BuildVariant::SSE41,
                                          BuildVariant::AVX10, BuildVariant::F16C};

std::string nameOf(BuildVariant build);
BuildVariant buildNamed(std::string_view name);

/// Whether this processor has the build's instructions, and the system saves its registers.
bool canRun(BuildVariant build);
BuildVariant bestBuild();

constexpr bool usesAvx(BuildVariant build) { return build >= BuildVariant::AVX10; }

/// $HALF_RGBA_LIBRARY, or else the libhalf_rgba.so beside the running program.
std::string defaultLibraryPath();

/// Width, height, and depth or layer count.
using Extent = std::array<int32_t, 3>;

/// Describes the image at `texels`, with the default constant blocks. A pitch of 0 means that rows
/// or slices follow one another without padding.
ImageDescriptor describeImage(void* texels, Extent extent, uint64_t rowPitch = 0,
                              uint64_t slicePitch = 0);

/// One build of the loaded library.
class Runtime {
 public:
  explicit Runtime(BuildVariant build, const std::string& libraryPath = defaultLibraryPath());

  [[nodiscard]] BuildVariant build() const { return build_; }
  [[nodiscard]] const WideCalls& calls() const { return usesAvx(build_) ? kAvxCalls : kSseCalls; }
  [[nodiscard]] const Entry* table(Layout layout) const {
    return layout == Layout::interleaved ? interleaved_ : transposed_;
  }

  template <class Form>
  [[nodiscard]] Form* entry(SamplerBlock<Form> block, Sampler sampler) const {
    return entryIn(table(block.table), block, sampler);
  }

  template <class Form>
  [[nodiscard]] Form* entry(SingleSlot<Form> slot) const {
    return entryIn(table(slot.table), slot);
  }

 private:
  BuildVariant build_;
  std::unique_ptr<void, int (*)(void*)> library_;
  const Entry* interleaved_;
  const Entry* transposed_;
};

}  // namespace half_rgba::host
