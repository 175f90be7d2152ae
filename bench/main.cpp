// Runs every workload in every build that the processor has. Google Benchmark's options apply.
#include <cstdio>
#include <list>
#include <memory>

#include "bench/report.h"

namespace half_rgba::bench {
namespace {

void registerRun(const std::string& name, const std::function<Pass()>& prepare, int threads) {
  // Thread 0 prepares for all of them; they wait for one another on entering and leaving the loop.
  const auto measure = [prepare, pass = std::make_shared<Pass>(),
                        count = std::make_shared<int>()](benchmark::State& state) {
    const bool leads = state.thread_index() == 0;
    if (leads) *pass = prepare();
    benchmark::DoNotOptimize(tile());
    // The count goes on from repetition to repetition, so that none finds its tiles in a cache.
    int next = leads ? *count : 0;
    for ([[maybe_unused]] const auto iteration : state) (*pass)(next++);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kTilePixels));
    if (leads) {
      *count = next;
      *pass = nullptr;
    }
  };
  benchmark::RegisterBenchmark(name.c_str(), measure)->Threads(threads)->UseRealTime();
}

int run(std::vector<char*> arguments) {
  std::array<std::string, 3> defaults = {"--benchmark_min_time=0.01", "--benchmark_repetitions=7",
                                         "--benchmark_enable_random_interleaving=true"};
  for (std::string& option : defaults) arguments.insert(arguments.begin() + 1, option.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

  const Catalogue all = catalogue();
  std::list<host::Runtime> runtimes;
  for (const host::BuildVariant build : host::kAllBuilds) {
    if (!host::canRun(build)) {
      std::printf("Skipping %s, which this processor cannot run.\n", host::nameOf(build).c_str());
      continue;
    }
    const host::Runtime& runtime = runtimes.emplace_back(build);
    for (const Workload& workload : all.workloads) {
      registerRun(
          runName(workload.name, build), [&] { return workload.prepare(runtime); },
          workload.threads);
    }
  }
  for (const Yardstick& yardstick : all.yardsticks)
    registerRun(yardstick.name, yardstick.prepare, 1);

  Report report(all);
  return benchmark::RunSpecifiedBenchmarks(&report) > 0 ? 0 : 1;
}

}  // namespace
}  // namespace half_rgba::bench

int main(int argc, char** argv) {
  try {
    return half_rgba::bench::run({argv, argv + argc});
  } catch (const std::exception& error) {
    std::fprintf(stderr, "half_rgba_bench: %s\n", error.what());
    return 1;
  }
}
