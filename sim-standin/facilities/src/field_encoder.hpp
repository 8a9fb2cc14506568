// Packs one definition field from a dump record.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "facility_tables.hpp"
#include "sim_standin/facilities.hpp"

namespace sim_standin {

// A missing key or a value of the wrong kind packs as 0 or the empty text;
// null packs as NaN in a float field.
// `key` names the value in the item.
void encode_field(MessageBytes& out, const facility_tables::FieldInfo& field, const std::string& key,
                  const nlohmann::json& item);

}  // namespace sim_standin
