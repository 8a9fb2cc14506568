// How the binding names and checks the records a data notification converts
// to. The program that owns the records describes each kind and hands the
// binding what it needs to name a payload.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace flightwire_sdk::simconnect {

// Facility kinds pass when their path contains the payload's type name,
// aircraft kinds when their path ends with it.
enum class CheckForm : std::uint8_t { Facility, Aircraft };

struct RecordKindInfo {
    std::string_view name;
    std::string_view path;  // the record's full type path
    std::size_t bytes;
    CheckForm form;
};

// A facility data type and the kind of record its messages carry.
struct FacilityKind {
    std::uint32_t facility_data_type;
    const RecordKindInfo* kind;
};

// What the binding needs to name the payloads of received messages.
struct DispatchKinds {
    std::span<const FacilityKind> facility_kinds;
    const RecordKindInfo* ai_craft;
    const RecordKindInfo* user_craft;
    // Object data on this definition is AI aircraft data, its request ids
    // counted from this id; on any other, the user's aircraft.
    std::uint32_t ai_definition_id;
};

// The kind of a facility data type; none when it has none.
constexpr const RecordKindInfo* facility_kind(const DispatchKinds& kinds, std::uint32_t facility_data_type) {
    for (const auto& row : kinds.facility_kinds)
        if (row.facility_data_type == facility_data_type) return row.kind;
    return nullptr;
}

// A kind's wire record: its bytes exactly as received, naming its kind.
template <class Wire>
concept WireRecord = std::is_trivially_copyable_v<Wire> && std::is_default_constructible_v<Wire> && requires {
    { Wire::record_kind } -> std::convertible_to<RecordKindInfo>;
};

}  // namespace flightwire_sdk::simconnect
