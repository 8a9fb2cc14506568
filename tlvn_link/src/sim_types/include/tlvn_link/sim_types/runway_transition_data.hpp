#pragma once
// A runway transition of an arrival or departure (block RUNWAY_TRANSITION).

#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct RunwayTransitionDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::RunwayTransitionData);
    std::int32_t runway_number;
    std::int32_t runway_designator;
    std::uint32_t n_approach_legs;
};
#pragma pack(pop)
static_assert(sizeof(RunwayTransitionDataWire) == 12);

struct RunwayTransitionData {
    std::int32_t runway_number = 0;
    std::int32_t runway_designator = 0;
    std::uint32_t n_approach_legs = 0;
    std::vector<ApproachLegData> legs;

    bool operator==(const RunwayTransitionData&) const = default;

    static constexpr std::string_view json_name = "RunwayTransitionData";
    static constexpr auto json_fields = std::tuple{
        json::field("runway_number", &RunwayTransitionData::runway_number),
        json::field("runway_designator", &RunwayTransitionData::runway_designator),
        json::field("n_approach_legs", &RunwayTransitionData::n_approach_legs),
        json::field("legs", &RunwayTransitionData::legs),
    };

    // legs start empty; the collector appends them as their blocks arrive.
    [[nodiscard]] static RunwayTransitionData from_wire(const RunwayTransitionDataWire& wire);
    [[nodiscard]] static sc::Result<RunwayTransitionData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
