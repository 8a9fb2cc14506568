/*
 * A taxi name block is only 32 bytes of text, which from_wire turns into a std::string. A path
 * finds its name through its position in JSONCollector::taxi_names.
 */
#pragma once
// A taxiway name (block TAXI_NAME); its list position is a path's name_index.

#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {

#pragma pack(push, 1)
struct NameDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::NameData);
    // 32 bytes of text and no other fields.
    char name[32];
};
#pragma pack(pop)
// Only the text array: 32 bytes.
static_assert(sizeof(NameDataWire) == 32);

struct NameData {
    std::string name;

    bool operator==(const NameData&) const = default;

    static constexpr std::string_view json_name = "NameData";
    static constexpr auto json_fields = std::tuple{json::field("name", &NameData::name)};

    [[nodiscard]] static NameData from_wire(const NameDataWire& wire);
    [[nodiscard]] static sc::Result<NameData> from_data_object(const sc::DataObject& object);
};

}  // namespace tlvn_link::sim_types
