#pragma once
// A runway start (block START).

#include <cstdint>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct StartDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::StartData);
    double latitude;
    double longitude;
    double altitude;
    std::int32_t number;
    std::int32_t designator;
};
#pragma pack(pop)
static_assert(sizeof(StartDataWire) == 32);

struct StartData {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    std::int32_t number = 0;
    std::int32_t designator = 0;

    bool operator==(const StartData&) const = default;

    static constexpr std::string_view json_name = "StartData";
    static constexpr auto json_fields = std::tuple{
        json::field("latitude", &StartData::latitude),     json::field("longitude", &StartData::longitude),
        json::field("altitude", &StartData::altitude),     json::field("number", &StartData::number),
        json::field("designator", &StartData::designator),
    };

    [[nodiscard]] static StartData from_wire(const StartDataWire& wire);
    [[nodiscard]] static sc::Result<StartData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
