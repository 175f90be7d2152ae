// Collects the speeds that Google Benchmark measures, and prints them side by side.
#pragma once

#include <benchmark/benchmark.h>

#include <map>

#include "bench/workloads.h"

namespace half_rgba::bench {

/// The name under which one build's run of a workload is measured.
std::string runName(const std::string& workload, host::BuildVariant build);

class Report : public benchmark::BenchmarkReporter {
 public:
  explicit Report(const Catalogue& catalogue) : catalogue_(catalogue) {}

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  /// Pixels a second of a workload or a yardstick, or 0 if it was not run.
  [[nodiscard]] double speed(const std::string& name, host::BuildVariant build) const;
  void printWorkload(const Workload& workload) const;
  void printTargets() const;

  const Catalogue& catalogue_;
  /// The best repetition of each run: other work on the machine can only slow one down.
  std::map<std::string, double> best_;
};

}  // namespace half_rgba::bench
