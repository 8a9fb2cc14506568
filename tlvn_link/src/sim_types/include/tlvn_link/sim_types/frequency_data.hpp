/*
 * A frequency block is 72 bytes: a type code, a frequency and a 64-byte name. from_wire copies
 * these into FrequencyData, with the name converted to a std::string.
 */
#pragma once
// A radio frequency of the airport (block FREQUENCY).

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct FrequencyDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::FrequencyData);
    // Unsigned type code, kept as frequency_type.
    std::uint32_t type;
    std::int32_t frequency;
    // 64 bytes of text, the largest text field among these blocks.
    char name[64];
};
#pragma pack(pop)
// 4 + 4 + 64 = 72 bytes.
static_assert(sizeof(FrequencyDataWire) == 72);

struct FrequencyData {
    std::uint32_t frequency_type = 0;
    std::int32_t frequency = 0;
    std::string name;

    bool operator==(const FrequencyData&) const = default;

    static constexpr std::string_view json_name = "FrequencyData";
    static constexpr auto json_fields = std::tuple{
        json::field("frequency_type", &FrequencyData::frequency_type),
        json::field("frequency", &FrequencyData::frequency),
        json::field("name", &FrequencyData::name),
    };

    [[nodiscard]] static FrequencyData from_wire(const FrequencyDataWire& wire);
    // Fallible reader for a raw data object, returning an error in place of a record.
    [[nodiscard]] static sc::Result<FrequencyData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
