#include "sim_types/airport_collector.hpp"

namespace tlvn_link::sim_types::airport_collector {

// Placeholder until the writer lands.
void generate_airport_file(const JSONCollector& collector) { (void)collector; }

}  // namespace tlvn_link::sim_types::airport_collector
