// Packs one definition field from a dump record.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "facility_tables.hpp"
#include "sim_standin/facilities.hpp"

namespace sim_standin {

// A missing key or a value of the wrong kind packs as 0 or the empty text;
// null packs as NaN in a float field.
void encode_field(MessageBytes& out, const facility_tables::FieldInfo& field, const nlohmann::json& item,
                  std::string_view key_prefix);

}  // namespace sim_standin
