#include "tlvn_link/sim_types/json_collector_ai.hpp"

#include <utility>

namespace tlvn_link::sim_types {

JSONCollectorAI JSONCollectorAI::from_collector(JSONCollector collector) {
    JSONCollectorAI out;
    if (collector.airport) {
        FacilityData& a = *collector.airport;
        out.airport = AIFacilityData{
            .latitude = a.latitude,
            .longitude = a.longitude,
            .altitude = a.altitude,
            .num_runways = a.num_runways,
            .num_starts = a.num_starts,
            .name64 = std::move(a.name64),
            .icao = std::move(a.icao),
            .region = std::move(a.region),
            .magvar = a.magvar,
        };
    }
    out.runways = std::move(collector.runways);
    out.approaches = std::move(collector.approaches);
    out.sids = std::move(collector.sids);
    out.stars = std::move(collector.stars);
    out.frequencies = std::move(collector.frequencies);
    out.starts = std::move(collector.starts);
    return out;
}

}  // namespace tlvn_link::sim_types
