/*
 * Final-approach legs reuse LegDataWire and LegFields and differ from the other leg records only
 * in record kind and json_name.
 */
#pragma once
// A final-approach leg (block FINAL_APPROACH_LEG): the fields and block of every leg.

#include <string_view>

#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

using FinalApproachLegDataWire = LegDataWire<RecordKind::FinalApproachLegData>;
// The same 72 bytes as every LegDataWire instantiation; only the kind tag differs.
static_assert(sizeof(FinalApproachLegDataWire) == 72);

// No members of its own: equality and JSON fields come from LegFields.
struct FinalApproachLegData : LegFields {
    bool operator==(const FinalApproachLegData&) const = default;

    static constexpr std::string_view json_name = "FinalApproachLegData";

    [[nodiscard]] static FinalApproachLegData from_wire(const FinalApproachLegDataWire& wire);
    [[nodiscard]] static sc::Result<FinalApproachLegData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
