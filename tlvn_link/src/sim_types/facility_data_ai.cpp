#include "sim_types/facility_data_ai.hpp"

namespace tlvn_link::sim_types {

void AIFacilityData::serialize(json::Writer& w) const { json::write_value(w, *this); }

json::Result<AIFacilityData> AIFacilityData::deserialize(json::Reader& r) {
    return json::read_value<AIFacilityData>(r);
}

}  // namespace tlvn_link::sim_types
