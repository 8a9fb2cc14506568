#include "sim_types/json_collector.hpp"

namespace tlvn_link::sim_types {

void JSONCollector::serialize(json::Writer& w) const { json::write_value(w, *this); }

json::Result<JSONCollector> JSONCollector::deserialize(json::Reader& r) { return json::read_value<JSONCollector>(r); }

}  // namespace tlvn_link::sim_types
