/*
 * Keeps the parts of a JSONCollector used for traffic: the header, runways, approaches, SIDs,
 * STARs, frequencies and starts. from_collector takes the collector by value, so a caller can
 * std::move one in. Gates, taxi paths, taxi names, taxi points and the pavement group have no
 * place here.
 */
#pragma once
// The traffic subset of a collected airport.

#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_data.hpp"
#include "tlvn_link/sim_types/facility_data_ai.hpp"
#include "tlvn_link/sim_types/frequency_data.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/runway_data.hpp"
#include "tlvn_link/sim_types/sid_data.hpp"
#include "tlvn_link/sim_types/star_data.hpp"
#include "tlvn_link/sim_types/start_data.hpp"

namespace tlvn_link::sim_types {

struct JSONCollectorAI {
    // AIFacilityData, not FacilityData: the header without its taxi counts.
    std::optional<AIFacilityData> airport;
    std::vector<RunwayData> runways;
    std::vector<ApproachData> approaches;
    std::vector<SidData> sids;
    std::vector<StarData> stars;
    std::vector<FrequencyData> frequencies;
    std::vector<StartData> starts;

    // Defaulted equality compares the header and all six lists.
    bool operator==(const JSONCollectorAI&) const = default;

    static constexpr std::string_view json_name = "JSONCollectorAI";
    // The same keys as JSONCollector uses for the kept lists, with airport again required. No
    // json_write_order is given here.
    static constexpr auto json_fields = std::tuple{
        json::field("airport", &JSONCollectorAI::airport).required(),
        json::field("runways", &JSONCollectorAI::runways),
        json::field("approaches", &JSONCollectorAI::approaches),
        json::field("sids", &JSONCollectorAI::sids),
        json::field("stars", &JSONCollectorAI::stars),
        json::field("frequencies", &JSONCollectorAI::frequencies),
        json::field("starts", &JSONCollectorAI::starts),
    };

    // Keeps the traffic lists whole; the header loses its taxi counts.
    [[nodiscard]] static JSONCollectorAI from_collector(JSONCollector collector);
};

}  // namespace tlvn_link::sim_types
