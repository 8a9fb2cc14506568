#include "tlvn_link/sim_types/record_kinds.hpp"

#include <algorithm>
#include <array>

#include <SimConnect.h>

#include "tlvn_link/sim_types/ai_craft_data.hpp"

namespace tlvn_link::sim_types {
namespace {

struct FacilityTypeRow {
    std::uint32_t facility_data_type;
    RecordKind kind;
};

// The facility data types whose messages carry a record kind.
constexpr auto facility_types = std::to_array<FacilityTypeRow>({
    {SIMCONNECT_FACILITY_DATA_AIRPORT, RecordKind::FacilityData},
    {SIMCONNECT_FACILITY_DATA_RUNWAY, RecordKind::RunwayData},
    {SIMCONNECT_FACILITY_DATA_START, RecordKind::StartData},
    {SIMCONNECT_FACILITY_DATA_FREQUENCY, RecordKind::FrequencyData},
    {SIMCONNECT_FACILITY_DATA_APPROACH, RecordKind::ApproachData},
    {SIMCONNECT_FACILITY_DATA_APPROACH_TRANSITION, RecordKind::ApproachTransitionData},
    {SIMCONNECT_FACILITY_DATA_APPROACH_LEG, RecordKind::ApproachLegData},
    {SIMCONNECT_FACILITY_DATA_FINAL_APPROACH_LEG, RecordKind::FinalApproachLegData},
    {SIMCONNECT_FACILITY_DATA_MISSED_APPROACH_LEG, RecordKind::MissedApproachLegData},
    {SIMCONNECT_FACILITY_DATA_DEPARTURE, RecordKind::SidData},
    {SIMCONNECT_FACILITY_DATA_ARRIVAL, RecordKind::StarData},
    {SIMCONNECT_FACILITY_DATA_RUNWAY_TRANSITION, RecordKind::RunwayTransitionData},
    {SIMCONNECT_FACILITY_DATA_ENROUTE_TRANSITION, RecordKind::EnrouteTransitionData},
    {SIMCONNECT_FACILITY_DATA_TAXI_POINT, RecordKind::PointData},
    {SIMCONNECT_FACILITY_DATA_TAXI_PARKING, RecordKind::GateData},
    {SIMCONNECT_FACILITY_DATA_TAXI_PATH, RecordKind::PathData},
    {SIMCONNECT_FACILITY_DATA_TAXI_NAME, RecordKind::NameData},
    {SIMCONNECT_FACILITY_DATA_PAVEMENT, RecordKind::PavementData},
});

// Exactly the facility kinds arrive as facility data, each under one type of its own.
constexpr bool facility_types_consistent() {
    for (const auto& row : record_kinds) {
        const auto carrying = std::count_if(facility_types.begin(), facility_types.end(),
                                            [&](const FacilityTypeRow& t) { return t.kind == row.kind; });
        if (carrying != (row.info.form == CheckForm::Facility ? 1 : 0)) return false;
    }
    for (const auto& row : facility_types) {
        const auto same_type =
            std::count_if(facility_types.begin(), facility_types.end(),
                          [&](const FacilityTypeRow& t) { return t.facility_data_type == row.facility_data_type; });
        if (same_type != 1) return false;
    }
    return true;
}
static_assert(facility_types_consistent(), "facility data types out of step with the record kinds");

constexpr auto facility_kinds = [] {
    std::array<sc::FacilityKind, facility_types.size()> kinds{};
    for (std::size_t i = 0; i < facility_types.size(); ++i)
        kinds[i] = {facility_types[i].facility_data_type, &record_kind_info(facility_types[i].kind)};
    return kinds;
}();

}  // namespace

std::optional<RecordKind> facility_record_kind(std::uint32_t facility_data_type) {
    for (const auto& row : facility_types)
        if (row.facility_data_type == facility_data_type) return row.kind;
    return std::nullopt;
}

const sc::DispatchKinds& dispatch_kinds() {
    static constexpr sc::DispatchKinds kinds{facility_kinds, &record_kind_info(RecordKind::AiCraftData),
                                             &record_kind_info(RecordKind::AirplaneData), AI_AIRCRAFT_DEFINITION_ID};
    return kinds;
}

}  // namespace tlvn_link::sim_types
