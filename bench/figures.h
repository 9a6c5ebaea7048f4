#pragma once
// The course benchmark's figures: what each child measures, and the parent's report of them beside their baselines.
#include "bench/harness.h"

#include <string>

namespace bench {

// A child of the benchmark: "start", "latency" or "walk". Its exit status.
int runChild(const std::string& mode, int argc, char** argv);
// The parent: runs the children and the baselines and prints the report.
int runParent(Bench& b);

}  // namespace bench
