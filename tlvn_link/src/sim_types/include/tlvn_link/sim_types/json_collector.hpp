/*
 * Gathers every record of one airport load: an optional header and one vector per block kind, each
 * in append order. Approaches, SIDs and STARs nest their transitions and legs. Taxi paths refer to
 * taxi_points and taxi_names by list position, so those two lists must keep their order.
 * pavement_state says which runway pavement group the next pavement record fills. json_write_order
 * fixes the key order on output, apart from member order.
 */
#pragma once
// Everything one airport load returns, still as raw records.

#include <array>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_data.hpp"
#include "tlvn_link/sim_types/facility_data.hpp"
#include "tlvn_link/sim_types/frequency_data.hpp"
#include "tlvn_link/sim_types/gate_data.hpp"
#include "tlvn_link/sim_types/name_data.hpp"
#include "tlvn_link/sim_types/path_data.hpp"
#include "tlvn_link/sim_types/pavement_state.hpp"
#include "tlvn_link/sim_types/point_data.hpp"
#include "tlvn_link/sim_types/runway_data.hpp"
#include "tlvn_link/sim_types/sid_data.hpp"
#include "tlvn_link/sim_types/star_data.hpp"
#include "tlvn_link/sim_types/start_data.hpp"

namespace tlvn_link::sim_types {

struct JSONCollector {
    // Optional in memory but marked required for JSON, so a header not yet received can still be
    // represented.
    std::optional<FacilityData> airport;
    std::vector<RunwayData> runways;
    std::vector<GateData> gates;
    std::vector<ApproachData> approaches;
    std::vector<SidData> sids;
    std::vector<StarData> stars;
    std::vector<PathData> taxi_paths;
    // A PathData's name_index is a position in this list.
    std::vector<NameData> taxi_names;
    std::vector<FrequencyData> frequencies;
    // A PathData's start and end are positions in this list, so entries must not be reordered or
    // removed.
    std::vector<PointData> taxi_points;
    std::vector<StartData> starts;
    // Starts at the first group; advance steps through the six groups and wraps back to
    // PrimaryBlastPad.
    PavementState pavement_state = PavementState::PrimaryBlastPad;

    // Compares every list and pavement_state, so two collectors with equal lists still differ if
    // their pavement groups differ.
    bool operator==(const JSONCollector&) const = default;

    static constexpr std::string_view json_name = "JSONCollector";
    static constexpr auto json_fields = std::tuple{
        json::field("airport", &JSONCollector::airport).required(),
        json::field("runways", &JSONCollector::runways),
        json::field("gates", &JSONCollector::gates),
        json::field("approaches", &JSONCollector::approaches),
        json::field("sids", &JSONCollector::sids),
        json::field("stars", &JSONCollector::stars),
        json::field("taxi_paths", &JSONCollector::taxi_paths),
        json::field("taxi_names", &JSONCollector::taxi_names),
        json::field("frequencies", &JSONCollector::frequencies),
        json::field("taxi_points", &JSONCollector::taxi_points),
        json::field("starts", &JSONCollector::starts),
        // Never read: a collector read back starts at the first group. The key
        // keeps its spelling: stored raw dumps carry it.
        json::field("pavment_state", &JSONCollector::pavement_state).write_only(),
    };
    // Output key order: approaches, sids and stars come before gates. It names the same twelve
    // keys as json_fields, the misspelled pavment_state included.
    static constexpr std::array json_write_order{
        std::string_view{"airport"},     std::string_view{"runways"},    std::string_view{"approaches"},
        std::string_view{"sids"},        std::string_view{"stars"},      std::string_view{"gates"},
        std::string_view{"taxi_paths"},  std::string_view{"taxi_names"}, std::string_view{"frequencies"},
        std::string_view{"taxi_points"}, std::string_view{"starts"},     std::string_view{"pavment_state"},
    };
};

}  // namespace tlvn_link::sim_types
