// The kinds of the records that the simulator's data notifications carry:
// each kind's type path, wire size and check form, and what the binding needs
// to name a payload.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "flightwire_sdk/simconnect/record_kind.hpp"

namespace tlvn_link::sim_types {

namespace sc = flightwire_sdk::simconnect;

enum class RecordKind : std::uint8_t {
    SidData,
    FrequencyData,
    GateData,
    NameData,
    PathData,
    StarData,
    PointData,
    StartData,
    RunwayData,
    ApproachData,
    FacilityData,
    PavementData,
    MissedApproachLegData,
    FinalApproachLegData,
    ApproachLegData,
    RunwayTransitionData,
    EnrouteTransitionData,
    ApproachTransitionData,
    AiCraftData,
    AirplaneData,
};

struct RecordKindRow {
    RecordKind kind;
    // path: "tlvn_link::sim_types::" + snake-case name + "::" + name. A fixed
    // text of the program's output (the type check's line on standard output
    // and its error), not a namespace of this code.
    sc::RecordKindInfo info;
};

using sc::CheckForm;

// Rows in the order of RecordKind.
inline constexpr auto record_kinds = std::to_array<RecordKindRow>({
    {RecordKind::SidData, {"SidData", "tlvn_link::sim_types::sid_data::SidData", 20, CheckForm::Facility}},
    {RecordKind::FrequencyData,
     {"FrequencyData", "tlvn_link::sim_types::frequency_data::FrequencyData", 72, CheckForm::Facility}},
    {RecordKind::GateData, {"GateData", "tlvn_link::sim_types::gate_data::GateData", 36, CheckForm::Facility}},
    {RecordKind::NameData, {"NameData", "tlvn_link::sim_types::name_data::NameData", 32, CheckForm::Facility}},
    {RecordKind::PathData, {"PathData", "tlvn_link::sim_types::path_data::PathData", 28, CheckForm::Facility}},
    {RecordKind::StarData, {"StarData", "tlvn_link::sim_types::star_data::StarData", 20, CheckForm::Facility}},
    {RecordKind::PointData, {"PointData", "tlvn_link::sim_types::point_data::PointData", 16, CheckForm::Facility}},
    {RecordKind::StartData, {"StartData", "tlvn_link::sim_types::start_data::StartData", 32, CheckForm::Facility}},
    {RecordKind::RunwayData, {"RunwayData", "tlvn_link::sim_types::runway_data::RunwayData", 68, CheckForm::Facility}},
    {RecordKind::ApproachData,
     {"ApproachData", "tlvn_link::sim_types::approach_data::ApproachData", 28, CheckForm::Facility}},
    {RecordKind::FacilityData,
     {"FacilityData", "tlvn_link::sim_types::facility_data::FacilityData", 124, CheckForm::Facility}},
    {RecordKind::PavementData,
     {"PavementData", "tlvn_link::sim_types::pavement_data::PavementData", 12, CheckForm::Facility}},
    {RecordKind::MissedApproachLegData,
     {"MissedApproachLegData", "tlvn_link::sim_types::missed_approach_leg_data::MissedApproachLegData", 72,
      CheckForm::Facility}},
    {RecordKind::FinalApproachLegData,
     {"FinalApproachLegData", "tlvn_link::sim_types::final_approach_leg_data::FinalApproachLegData", 72,
      CheckForm::Facility}},
    {RecordKind::ApproachLegData,
     {"ApproachLegData", "tlvn_link::sim_types::approach_leg_data::ApproachLegData", 72, CheckForm::Facility}},
    {RecordKind::RunwayTransitionData,
     {"RunwayTransitionData", "tlvn_link::sim_types::runway_transition_data::RunwayTransitionData", 12,
      CheckForm::Facility}},
    {RecordKind::EnrouteTransitionData,
     {"EnrouteTransitionData", "tlvn_link::sim_types::enroute_transition_data::EnrouteTransitionData", 12,
      CheckForm::Facility}},
    {RecordKind::ApproachTransitionData,
     {"ApproachTransitionData", "tlvn_link::sim_types::approach_transition_data::ApproachTransitionData", 16,
      CheckForm::Facility}},
    {RecordKind::AiCraftData,
     {"AiCraftData", "tlvn_link::sim_types::ai_craft_data::AiCraftData", 64, CheckForm::Aircraft}},
    {RecordKind::AirplaneData,
     {"AirplaneData", "tlvn_link::sim_types::airplane_data::AirplaneData", 696, CheckForm::Aircraft}},
});

constexpr const sc::RecordKindInfo& record_kind_info(RecordKind kind) {
    return record_kinds[static_cast<std::size_t>(kind)].info;
}

// The record kind of a facility data type, if it has one.
[[nodiscard]] std::optional<RecordKind> facility_record_kind(std::uint32_t facility_data_type);

// The facility kinds by their facility data types, the aircraft kinds and
// AI_AIRCRAFT_DEFINITION_ID: what get_next_dispatch is given.
[[nodiscard]] const sc::DispatchKinds& dispatch_kinds();

namespace detail {

// Keeps the table's redundant columns honest at compile time.
constexpr bool is_snake_case_of(std::string_view module, std::string_view name) {
    std::size_t m = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool upper = c >= 'A' && c <= 'Z';
        if (upper && i > 0) {
            if (m >= module.size() || module[m++] != '_') return false;
        }
        const char lower = upper ? static_cast<char>(c - 'A' + 'a') : c;
        if (m >= module.size() || module[m++] != lower) return false;
    }
    return m == module.size();
}

constexpr bool is_path_of(std::string_view path, std::string_view name) {
    constexpr std::string_view prefix = "tlvn_link::sim_types::";
    if (!path.starts_with(prefix) || !path.ends_with(name) || path.size() < prefix.size() + 2 + name.size())
        return false;
    const auto module = path.substr(prefix.size(), path.size() - prefix.size() - 2 - name.size());
    return path.substr(prefix.size() + module.size(), 2) == "::" && is_snake_case_of(module, name);
}

constexpr bool record_kinds_consistent() {
    for (std::size_t i = 0; i < record_kinds.size(); ++i) {
        const auto& row = record_kinds[i];
        if (static_cast<std::size_t>(row.kind) != i || !is_path_of(row.info.path, row.info.name)) return false;
    }
    // No kind after the last row.
    return record_kinds.back().kind == RecordKind::AirplaneData;
}
static_assert(record_kinds_consistent(), "record kind table out of order or inconsistent");

}  // namespace detail
}  // namespace tlvn_link::sim_types
