// Runs a benchmark program as usual and then prints each measured figure
// next to its reference figure with the ratio between them, so that a run
// reads as "this much of the practical limit".
#pragma once

#include <string>
#include <vector>

namespace tlvn_bench {

// One counter of one run, by the run's full name ("BM_Write/1000") and the
// counter's name ("bytes_per_second", "items_per_second" or one of its own).
struct Figure {
    std::string run;
    std::string counter;
};

struct Comparison {
    std::string what;
    Figure measured;
    Figure reference;
};

// Benchmark's own command line applies; comparisons whose runs were filtered
// out are left out of the summary. Returns the process exit code.
int run_side_by_side(int argc, char** argv, const std::vector<Comparison>& comparisons);

}  // namespace tlvn_bench
