#pragma once
// An arrival (block ARRIVAL): the fields and block of a departure.

#include <string_view>

#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"
#include "tlvn_link/sim_types/sid_data.hpp"

namespace tlvn_link::sim_types {

using StarDataWire = ProcedureDataWire<RecordKind::StarData>;
static_assert(sizeof(StarDataWire) == 20);

struct StarData : ProcedureFields {
    bool operator==(const StarData&) const = default;

    static constexpr std::string_view json_name = "StarData";

    [[nodiscard]] static StarData from_wire(const StarDataWire& wire);
};

}  // namespace tlvn_link::sim_types
