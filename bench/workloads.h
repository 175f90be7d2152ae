// What is measured, and the speeds that the library is held to.
#pragma once

#include <functional>
#include <string>

#include "bench/scene.h"

namespace half_rgba::bench {

/// Makes one tile. The argument counts the passes.
using Pass = std::function<void(int)>;

/// Work that each build does.
struct Workload {
  std::string name;
  std::function<Pass(const host::Runtime&)> prepare;
  std::string peer = {};  ///< The yardstick that does the same work, if any.
  int threads = 1;
};

/// Work done without the library: by the peer, or by the bare loop.
struct Yardstick {
  std::string name;
  std::function<Pass()> prepare;
};

/// `workload` is to be more than `ratio` times as fast as `other`, a workload or a yardstick.
struct Target {
  std::string workload;
  std::string other;
  double ratio = 1;
  bool onlyF16c = false;
};

struct Catalogue {
  std::vector<Workload> workloads;
  std::vector<Yardstick> yardsticks;
  std::vector<Target> targets;
};

/// Only widens the texels of a copy into the tile, with the F16C instruction.
inline const std::string kBareLoop = "bare loop";

Catalogue catalogue();

}  // namespace half_rgba::bench
