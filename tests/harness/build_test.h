// The fixture of every test that runs once for each build.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "tests/harness/generator.h"

namespace half_rgba::host {

inline void PrintTo(BuildVariant build, std::ostream* out) { *out << nameOf(build); }

}  // namespace half_rgba::host

namespace half_rgba::test {

/// $HALF_RGBA_SEED, or else a fixed one.
inline uint32_t seed() {
  const char* const text = std::getenv("HALF_RGBA_SEED");
  return text != nullptr ? static_cast<uint32_t>(std::stoul(text)) : 1;
}

inline testing::AssertionResult holds(const Complaint& complaint) {
  if (complaint.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << complaint << "\n  seed " << seed();
}

class BuildTest : public testing::TestWithParam<host::BuildVariant> {
 protected:
  void SetUp() override {
    if (!host::canRun(GetParam())) GTEST_SKIP() << "this processor cannot run the build";
    runtime_.emplace(GetParam());
  }

  [[nodiscard]] const host::Runtime& runtime() const { return *runtime_; }

  /// Runs `check` several times under each sampler on one image, up to the first complaint.
  template <class Samplers>
  void onImage(const GuardedImage& image, const Samplers& samplers, int rounds,
               const std::function<Complaint(const Reader&)>& check) {
    for (const SamplerIndex sampler : samplers) {
      const Reader reader(runtime(), image, sampler);
      for (int i = 0; i < rounds && !HasFailure(); ++i) EXPECT_TRUE(holds(check(reader)));
    }
  }

  /// The same on many small images.
  template <class Samplers>
  void onRandomImages(Kind kind, Content content, const Samplers& samplers, int rounds,
                      const std::function<Complaint(const Reader&)>& check) {
    for (int i = 0; i < 100; ++i) {
      const ImageShape shape = random.shape(kind);
      onImage(GuardedImage(shape, content, random.bits()), samplers, rounds, check);
    }
  }

  /// Lets a check go on to the other layout only if the first gave no complaint.
  static Complaint inBothLayouts(const std::function<Complaint(Layout)>& check) {
    const Complaint first = check(Layout::interleaved);
    return first.empty() ? check(Layout::transposed) : first;
  }

  Generator random{seed()};

 private:
  std::optional<host::Runtime> runtime_;
};

#define FOR_EVERY_BUILD(Suite)                                           \
  INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(host::kAllBuilds), \
                           testing::PrintToStringParamName())

}  // namespace half_rgba::test
