/*
 * Missed-approach legs reuse LegDataWire and LegFields and differ from the other leg records only
 * in record kind and json_name.
 */
#pragma once
// A missed-approach leg (block MISSED_APPROACH_LEG): the fields and block of every leg.

#include <string_view>

#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

using MissedApproachLegDataWire = LegDataWire<RecordKind::MissedApproachLegData>;
// The same 72 bytes as every LegDataWire instantiation; only the kind tag differs.
static_assert(sizeof(MissedApproachLegDataWire) == 72);

// No members of its own: equality and JSON fields come from LegFields.
struct MissedApproachLegData : LegFields {
    bool operator==(const MissedApproachLegData&) const = default;

    static constexpr std::string_view json_name = "MissedApproachLegData";

    [[nodiscard]] static MissedApproachLegData from_wire(const MissedApproachLegDataWire& wire);
    [[nodiscard]] static sc::Result<MissedApproachLegData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
