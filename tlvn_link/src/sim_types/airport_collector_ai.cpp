#include "sim_types/airport_collector_ai.hpp"

namespace tlvn_link::sim_types::airport_collector_ai {

// Placeholder until the writer lands.
void generate_traffic_airport_file(const JSONCollectorAI& collector) { (void)collector; }

}  // namespace tlvn_link::sim_types::airport_collector_ai
