#pragma once
// One pavement area of a runway; copied into the runway, never stored, so it
// has no JSON form.

#include <cstdint>

#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct PavementDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::PavementData);
    float length;
    float width;
    std::int32_t enable;
};
#pragma pack(pop)
static_assert(sizeof(PavementDataWire) == 12);

struct PavementData {
    float length = 0;
    float width = 0;
    std::int32_t enable = 0;

    bool operator==(const PavementData&) const = default;

    [[nodiscard]] static PavementData from_wire(const PavementDataWire& wire);
};

}  // namespace tlvn_link::sim_types
