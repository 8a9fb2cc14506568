#pragma once
// A departure (block DEPARTURE), and what it shares with an arrival: the
// fields with one field table, the 20-byte block and its conversion.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"
#include "tlvn_link/sim_types/enroute_transition_data.hpp"
#include "tlvn_link/sim_types/runway_transition_data.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
template <RecordKind Kind>
struct ProcedureDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(Kind);
    char name[8];
    std::int32_t n_enroute_transitions;
    std::int32_t n_runway_transitions;
    std::int32_t n_approach_legs;
};
#pragma pack(pop)

struct ProcedureFields {
    std::string name;
    std::int32_t number_enroute_transitions = 0;
    std::int32_t number_runway_transitions = 0;
    std::int32_t number_approach_legs = 0;
    std::vector<EnrouteTransitionData> enroute_transitions;
    std::vector<RunwayTransitionData> runway_transitions;
    std::vector<ApproachLegData> approach_legs;

    bool operator==(const ProcedureFields&) const = default;

    static constexpr auto json_fields = std::tuple{
        json::field("name", &ProcedureFields::name),
        json::field("number_enroute_transitions", &ProcedureFields::number_enroute_transitions),
        json::field("number_runway_transitions", &ProcedureFields::number_runway_transitions),
        json::field("number_approach_legs", &ProcedureFields::number_approach_legs),
        json::field("enroute_transitions", &ProcedureFields::enroute_transitions),
        json::field("runway_transitions", &ProcedureFields::runway_transitions),
        json::field("approach_legs", &ProcedureFields::approach_legs),
    };
};

// Lists start empty; the collector appends them as their blocks arrive.
template <class Procedure, RecordKind Kind>
[[nodiscard]] Procedure procedure_from_wire(const ProcedureDataWire<Kind>& wire) {
    Procedure p;
    p.name = sc::fixed_c_str_to_string(wire.name);
    p.number_enroute_transitions = wire.n_enroute_transitions;
    p.number_runway_transitions = wire.n_runway_transitions;
    p.number_approach_legs = wire.n_approach_legs;
    return p;
}

using SidDataWire = ProcedureDataWire<RecordKind::SidData>;
static_assert(sizeof(SidDataWire) == 20);

struct SidData : ProcedureFields {
    bool operator==(const SidData&) const = default;

    static constexpr std::string_view json_name = "SidData";

    [[nodiscard]] static SidData from_wire(const SidDataWire& wire);
};

}  // namespace tlvn_link::sim_types
