#pragma once
// An AI aircraft's data: its definition, the request and the record, which
// is also the received block.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "flightwire_sdk/simconnect/base.hpp"
#include "flightwire_sdk/simconnect/notification.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"

namespace tlvn_link::sim_types {

namespace sc = flightwire_sdk::simconnect;

inline constexpr std::uint32_t AI_AIRCRAFT_DEFINITION_ID = 500;

// Builds the definition once per connection (ai_definition_added tells and
// records it), then asks once for object_id's data under request_id.
sc::Result<void> request_ai_craft_data(sc::SimConnect& simconnect, bool& ai_definition_added, std::uint32_t request_id,
                                       std::uint32_t object_id);

#pragma pack(push, 1)
struct AiCraftData {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::AiCraftData);
    double latitude = 0;
    double longitude = 0;
    double heading = 0;
    double altitude = 0;
    double pitch = 0;
    double design_wing_span = 0;
    double static_cg_to_ground = 0;
    double static_pitch = 0;

    bool operator==(const AiCraftData&) const = default;

    static constexpr std::string_view json_name = "AiCraftData";
    static constexpr auto json_fields = std::tuple{
        json::field("latitude", &AiCraftData::latitude),
        json::field("longitude", &AiCraftData::longitude),
        json::field("heading", &AiCraftData::heading),
        json::field("altitude", &AiCraftData::altitude),
        json::field("pitch", &AiCraftData::pitch),
        json::field("design_wing_span", &AiCraftData::design_wing_span),
        json::field("static_cg_to_ground", &AiCraftData::static_cg_to_ground),
        json::field("static_pitch", &AiCraftData::static_pitch),
    };
    // The compact JSON object, keys in field order.
    [[nodiscard]] std::string serialize() const;
};
#pragma pack(pop)
static_assert(sizeof(AiCraftData) == 64);

}  // namespace tlvn_link::sim_types
