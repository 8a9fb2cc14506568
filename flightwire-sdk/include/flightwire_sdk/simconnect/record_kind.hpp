// The record kinds a data notification can be converted to: each kind's
// type path, wire size, check form and the facility data type carrying it.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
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
    std::string_view path;  // "tlvn_link::sim_types::" + snake-case name + "::" + name
    std::size_t bytes;
    CheckForm form;
    // The facility data type whose messages carry the kind; none for aircraft.
    std::optional<std::uint32_t> facility_type;
};

// Rows in the order of RecordKind.
inline constexpr std::array<RecordKindInfo, 20> record_kinds{{
    {RecordKind::SidData, "SidData", "tlvn_link::sim_types::sid_data::SidData", 20, CheckForm::Facility, 10},
    {RecordKind::FrequencyData, "FrequencyData", "tlvn_link::sim_types::frequency_data::FrequencyData", 72,
     CheckForm::Facility, 3},
    {RecordKind::GateData, "GateData", "tlvn_link::sim_types::gate_data::GateData", 36, CheckForm::Facility, 15},
    {RecordKind::NameData, "NameData", "tlvn_link::sim_types::name_data::NameData", 32, CheckForm::Facility, 17},
    {RecordKind::PathData, "PathData", "tlvn_link::sim_types::path_data::PathData", 28, CheckForm::Facility, 16},
    {RecordKind::StarData, "StarData", "tlvn_link::sim_types::star_data::StarData", 20, CheckForm::Facility, 11},
    {RecordKind::PointData, "PointData", "tlvn_link::sim_types::point_data::PointData", 16, CheckForm::Facility, 14},
    {RecordKind::StartData, "StartData", "tlvn_link::sim_types::start_data::StartData", 32, CheckForm::Facility, 2},
    {RecordKind::RunwayData, "RunwayData", "tlvn_link::sim_types::runway_data::RunwayData", 68, CheckForm::Facility, 1},
    {RecordKind::ApproachData, "ApproachData", "tlvn_link::sim_types::approach_data::ApproachData", 28,
     CheckForm::Facility, 5},
    {RecordKind::FacilityData, "FacilityData", "tlvn_link::sim_types::facility_data::FacilityData", 124,
     CheckForm::Facility, 0},
    {RecordKind::PavementData, "PavementData", "tlvn_link::sim_types::pavement_data::PavementData", 12,
     CheckForm::Facility, 23},
    {RecordKind::MissedApproachLegData, "MissedApproachLegData",
     "tlvn_link::sim_types::missed_approach_leg_data::MissedApproachLegData", 72, CheckForm::Facility, 9},
    {RecordKind::FinalApproachLegData, "FinalApproachLegData",
     "tlvn_link::sim_types::final_approach_leg_data::FinalApproachLegData", 72, CheckForm::Facility, 8},
    {RecordKind::ApproachLegData, "ApproachLegData", "tlvn_link::sim_types::approach_leg_data::ApproachLegData", 72,
     CheckForm::Facility, 7},
    {RecordKind::RunwayTransitionData, "RunwayTransitionData",
     "tlvn_link::sim_types::runway_transition_data::RunwayTransitionData", 12, CheckForm::Facility, 12},
    {RecordKind::EnrouteTransitionData, "EnrouteTransitionData",
     "tlvn_link::sim_types::enroute_transition_data::EnrouteTransitionData", 12, CheckForm::Facility, 13},
    {RecordKind::ApproachTransitionData, "ApproachTransitionData",
     "tlvn_link::sim_types::approach_transition_data::ApproachTransitionData", 16, CheckForm::Facility, 6},
    {RecordKind::AiCraftData, "AiCraftData", "tlvn_link::sim_types::ai_craft_data::AiCraftData", 64,
     CheckForm::Aircraft, std::nullopt},
    {RecordKind::AirplaneData, "AirplaneData", "tlvn_link::sim_types::airplane_data::AirplaneData", 696,
     CheckForm::Aircraft, std::nullopt},
}};

constexpr const RecordKindInfo& record_kind_info(RecordKind kind) {
    return record_kinds[static_cast<std::size_t>(kind)];
}

// The record kind of a facility data type, if it has one.
constexpr std::optional<RecordKind> facility_record_kind(std::uint32_t facility_data_type) {
    for (const auto& row : record_kinds)
        if (row.facility_type == facility_data_type) return row.kind;
    return std::nullopt;
}

// A kind's wire record: its bytes exactly as received, naming its kind.
template <class Wire>
concept WireRecord = std::is_trivially_copyable_v<Wire> && std::is_default_constructible_v<Wire> && requires {
    { Wire::record_kind } -> std::convertible_to<RecordKind>;
};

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
        if (static_cast<std::size_t>(row.kind) != i || !is_path_of(row.path, row.name)) return false;
        // Exactly the facility kinds arrive as facility data, each under its own type.
        if ((row.form == CheckForm::Facility) != row.facility_type.has_value()) return false;
        if (row.facility_type && facility_record_kind(*row.facility_type) != row.kind) return false;
    }
    return true;
}
static_assert(record_kinds_consistent(), "record kind table out of order or inconsistent");

}  // namespace detail
}  // namespace flightwire_sdk::simconnect
