// A full airport load through the real tlvn_link: a generated airport served
// by the in-process simulator stand-in, timed from "LoadFacilitiesData:" to
// the load being reported (the airport file is written before that), with the
// program's peak resident memory after the load beside its peak while idle.
// One fresh program per size, so that each peak belongs to one load.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tlvn_bench {

// Registers one run per count of taxi paths, in that order.
void register_full_airport_load(const std::vector<std::int64_t>& taxi_path_counts);

// The full name of the run for that count, for the side-by-side summary.
// Counters: load_ms (command to report), to_request_ms (until the collector
// asks the simulator), after_request_ms (the rest), file_MiB, idle_peak_MiB,
// load_peak_MiB and above_idle_MiB (the load's peak less the idle peak).
std::string full_airport_load_run(std::int64_t taxi_paths);

}  // namespace tlvn_bench
