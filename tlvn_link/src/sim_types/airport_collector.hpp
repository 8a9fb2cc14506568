// Writes the airport file (and, in airport export mode, the raw dump and the
// editor copy) for one collected airport.
#pragma once

#include "sim_types/json_collector.hpp"

namespace tlvn_link::sim_types::airport_collector {

void generate_airport_file(const JSONCollector& collector);

}  // namespace tlvn_link::sim_types::airport_collector
