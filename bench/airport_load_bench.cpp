// The full airport load at three sizes: the program's peak memory after each
// load beside its idle peak, and how the load time grows with the airport.

#include <cstdint>
#include <string>
#include <vector>

#include "support/full_load.hpp"
#include "support/side_by_side.hpp"

int main(int argc, char** argv) {
    const std::vector<std::int64_t> taxi_path_counts = {1'000, 10'000, 50'000};
    tlvn_bench::register_full_airport_load(taxi_path_counts);
    const auto run_of = tlvn_bench::full_airport_load_run;
    std::vector<tlvn_bench::Comparison> comparisons;
    for (const std::int64_t count : taxi_path_counts) {
        const std::string run = run_of(count);
        comparisons.push_back({"peak MiB after load vs idle, " + std::to_string(count) + " paths",
                               {run, "load_peak_MiB"},
                               {run, "idle_peak_MiB"}});
    }
    // Growth of the load time with the airport, to read against the growth in
    // paths; from the request on, so that the collector's idle sleep is left out.
    for (const std::int64_t count : {taxi_path_counts[1], taxi_path_counts[2]})
        comparisons.push_back({"ms after request, " + std::to_string(count) + " vs " +
                                   std::to_string(taxi_path_counts[0]) + " paths (x" +
                                   std::to_string(count / taxi_path_counts[0]) + ")",
                               {run_of(count), "after_request_ms"},
                               {run_of(taxi_path_counts[0]), "after_request_ms"}});
    return tlvn_bench::run_side_by_side(argc, argv, comparisons);
}
