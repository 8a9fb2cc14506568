// Writes the traffic airport file (and, in traffic export mode, the raw dump
// and the editor copy) for one collected traffic airport.
#pragma once

#include "sim_types/json_collector_ai.hpp"

namespace tlvn_link::sim_types::airport_collector_ai {

void generate_traffic_airport_file(const JSONCollectorAI& collector);

}  // namespace tlvn_link::sim_types::airport_collector_ai
