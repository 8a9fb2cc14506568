// The record kinds a data notification can be converted to: each kind's
// type path, wire size and check form.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace flightwire_sdk::simconnect {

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

// Facility kinds pass when their path contains the payload's type name,
// aircraft kinds when their path ends with it.
enum class CheckForm : std::uint8_t { Facility, Aircraft };

struct RecordKindInfo {
    RecordKind kind;
    std::string_view name;
    std::string_view module;
    std::string_view path;
    std::size_t bytes;
    CheckForm form;
};

// Rows in the order of RecordKind.
inline constexpr std::array<RecordKindInfo, 20> record_kinds{{
    {RecordKind::SidData, "SidData", "sid_data", "tlvn_link::sim_types::sid_data::SidData", 20, CheckForm::Facility},
    {RecordKind::FrequencyData, "FrequencyData", "frequency_data",
     "tlvn_link::sim_types::frequency_data::FrequencyData", 72, CheckForm::Facility},
    {RecordKind::GateData, "GateData", "gate_data", "tlvn_link::sim_types::gate_data::GateData", 36,
     CheckForm::Facility},
    {RecordKind::NameData, "NameData", "name_data", "tlvn_link::sim_types::name_data::NameData", 32,
     CheckForm::Facility},
    {RecordKind::PathData, "PathData", "path_data", "tlvn_link::sim_types::path_data::PathData", 28,
     CheckForm::Facility},
    {RecordKind::StarData, "StarData", "star_data", "tlvn_link::sim_types::star_data::StarData", 20,
     CheckForm::Facility},
    {RecordKind::PointData, "PointData", "point_data", "tlvn_link::sim_types::point_data::PointData", 16,
     CheckForm::Facility},
    {RecordKind::StartData, "StartData", "start_data", "tlvn_link::sim_types::start_data::StartData", 32,
     CheckForm::Facility},
    {RecordKind::RunwayData, "RunwayData", "runway_data", "tlvn_link::sim_types::runway_data::RunwayData", 68,
     CheckForm::Facility},
    {RecordKind::ApproachData, "ApproachData", "approach_data", "tlvn_link::sim_types::approach_data::ApproachData",
     28, CheckForm::Facility},
    {RecordKind::FacilityData, "FacilityData", "facility_data", "tlvn_link::sim_types::facility_data::FacilityData",
     124, CheckForm::Facility},
    {RecordKind::PavementData, "PavementData", "pavement_data", "tlvn_link::sim_types::pavement_data::PavementData",
     12, CheckForm::Facility},
    {RecordKind::MissedApproachLegData, "MissedApproachLegData", "missed_approach_leg_data",
     "tlvn_link::sim_types::missed_approach_leg_data::MissedApproachLegData", 72, CheckForm::Facility},
    {RecordKind::FinalApproachLegData, "FinalApproachLegData", "final_approach_leg_data",
     "tlvn_link::sim_types::final_approach_leg_data::FinalApproachLegData", 72, CheckForm::Facility},
    {RecordKind::ApproachLegData, "ApproachLegData", "approach_leg_data",
     "tlvn_link::sim_types::approach_leg_data::ApproachLegData", 72, CheckForm::Facility},
    {RecordKind::RunwayTransitionData, "RunwayTransitionData", "runway_transition_data",
     "tlvn_link::sim_types::runway_transition_data::RunwayTransitionData", 12, CheckForm::Facility},
    {RecordKind::EnrouteTransitionData, "EnrouteTransitionData", "enroute_transition_data",
     "tlvn_link::sim_types::enroute_transition_data::EnrouteTransitionData", 12, CheckForm::Facility},
    {RecordKind::ApproachTransitionData, "ApproachTransitionData", "approach_transition_data",
     "tlvn_link::sim_types::approach_transition_data::ApproachTransitionData", 16, CheckForm::Facility},
    {RecordKind::AiCraftData, "AiCraftData", "ai_craft_data", "tlvn_link::sim_types::ai_craft_data::AiCraftData", 64,
     CheckForm::Aircraft},
    {RecordKind::AirplaneData, "AirplaneData", "airplane_data", "tlvn_link::sim_types::airplane_data::AirplaneData",
     696, CheckForm::Aircraft},
}};

constexpr const RecordKindInfo& record_kind_info(RecordKind kind) {
    return record_kinds[static_cast<std::size_t>(kind)];
}

// "tlvn_link::sim_types::" + module + "::" + name.
constexpr std::string_view record_type_path(RecordKind kind) { return record_kind_info(kind).path; }

// A kind's wire record: its bytes exactly as received, naming its kind.
template <class Wire>
concept WireRecord = std::is_trivially_copyable_v<Wire> && std::is_default_constructible_v<Wire> &&
                     requires {
                         { Wire::record_kind } -> std::convertible_to<RecordKind>;
                     };

template <WireRecord Wire>
constexpr std::string_view record_type_path() {
    return record_type_path(Wire::record_kind);
}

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

constexpr bool is_path_of(std::string_view path, std::string_view module, std::string_view name) {
    constexpr std::string_view prefix = "tlvn_link::sim_types::";
    return path.size() == prefix.size() + module.size() + 2 + name.size() && path.starts_with(prefix) &&
           path.substr(prefix.size(), module.size()) == module &&
           path.substr(prefix.size() + module.size(), 2) == "::" && path.ends_with(name);
}

constexpr bool record_kinds_consistent() {
    for (std::size_t i = 0; i < record_kinds.size(); ++i) {
        const auto& row = record_kinds[i];
        if (static_cast<std::size_t>(row.kind) != i) return false;
        if (!is_snake_case_of(row.module, row.name) || !is_path_of(row.path, row.module, row.name)) return false;
    }
    return true;
}
static_assert(record_kinds_consistent(), "record kind table out of order or inconsistent");

}  // namespace detail
}  // namespace flightwire_sdk::simconnect
