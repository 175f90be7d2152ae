/*
 * Keeps the best speed of each run while the benchmarks go on and prints a table and the verdict
 * on the targets at the end. Google Benchmark calls ReportContext first, ReportRuns as results
 * come in, and Finalize last. Speeds are stored by run name, which is how workloads, yardsticks
 * and targets find one another.
 */
#include "bench/report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "bench/peer.h"

namespace half_rgba::bench {
namespace {

std::string processorName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    // The offset of 2 skips the colon and the space after it.
    if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
  }
  return "an unknown processor";
}

void printRatio(double speed, double other) {
  if (speed > 0 && other > 0) {
    std::printf(" %5.2f", speed / other);
  } else {
    // Both branches print six characters, which keeps the columns aligned.
    std::printf(" %5s", "-");
  }
}

}  // namespace

std::string runName(const std::string& workload, host::BuildVariant build) {
  return workload + "/" + host::nameOf(build);
}

bool Report::ReportContext(const Context& /*context*/) {
  std::string peer = "none";
  if constexpr (kHasPeer) peer = peerVersion();
  std::printf("Measuring on %s. Peer: %s.\n", processorName().c_str(), peer.c_str());
  // Without the flush, a buffered stdout could hold this line back until long after the runs have
  // begun.
  std::fflush(stdout);
  return true;
}

void Report::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    // Repetitions also yield aggregates such as mean and deviation, which are not speeds of a
    // single run.
    if (run.run_type != Run::RT_Iteration) continue;
    // A new entry starts at 0, so the first repetition replaces it.
    double& best = best_[run.run_name.function_name];
    best = std::max(best, run.counters.at("items_per_second").value);
  }
}

double Report::speed(const std::string& name, host::BuildVariant build) const {
  // A workload is stored with its build's name and a yardstick without one, so the same call finds
  // either.
  for (const std::string& key : {runName(name, build), name}) {
    if (best_.contains(key)) return best_.at(key);
  }
  return 0;
}

void Report::printWorkload(const Workload& workload) const {
  const auto wasRun = [&](host::BuildVariant build) { return speed(workload.name, build) > 0; };
  // A workload that no build ran, for instance because of a filter, gets no line.
  if (std::ranges::none_of(host::kAllBuilds, wasRun)) return;
  std::printf("%-44s", workload.name.c_str());
  for (const host::BuildVariant build : host::kAllBuilds) {
    const double own = speed(workload.name, build);
    std::printf(" | %6.0f", own / 1e6);
    printRatio(own, speed(workload.peer, build));
    printRatio(own, speed(kBareLoop, build));
  }
  std::puts("");
}

void Report::printTargets() const {
  int met = 0, missed = 0;
  for (const Target& target : catalogue_.targets) {
    for (const host::BuildVariant build : host::kAllBuilds) {
      const double own = speed(target.workload, build), other = speed(target.other, build);
      // A target is neither met nor missed when one of its sides was not run.
      if (own == 0 || other == 0 || (target.onlyF16c && build != host::BuildVariant::F16C))
        continue;
      // The ratio itself is not enough: with a ratio of 1, equal speeds count as a miss.
      if (own / other > target.ratio) {
        ++met;
      } else {
        ++missed;
        std::printf("missed: %s is %.2f times as fast as %s, not %.2f\n",
                    runName(target.workload, build).c_str(), own / other, target.other.c_str(),
                    target.ratio);
      }
    }
  }
  std::printf("%d targets met, %d missed\n", met, missed);
}

void Report::Finalize() {
  std::puts(
      "\nMillions of pixels a second, then how many times as fast as the peer and as the bare "
      "loop.\n");
  // The widths here have to match those in printWorkload and printRatio.
  std::printf("%-44s", "");
  for (const host::BuildVariant build : host::kAllBuilds) {
    std::printf(" | %6s %5s %5s", host::nameOf(build).c_str(), "peer", "bare");
  }
  std::puts("");
  for (const Workload& workload : catalogue_.workloads) printWorkload(workload);
  std::puts("");
  printTargets();
}

}  // namespace half_rgba::bench
