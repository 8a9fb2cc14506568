// Data definitions and the data blocks they describe: values laid out entry
// after entry with no padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim_object.hpp"

namespace sim_standin {

struct DataEntry {
    std::string datum;
    std::string units;
    std::uint32_t type;
};
using DataDefinition = std::vector<DataEntry>;

// Bytes one entry of the type takes; nullopt for a type the stand-in does not lay out.
std::optional<std::size_t> entry_width(std::uint32_t type);
std::size_t block_size(const DataDefinition& definition);

// The object's values packed by the definition; missing values read as 0 or "".
std::vector<std::uint8_t> pack_block(const DataDefinition& definition, const SimObject& object);
// Writes one block back into the object; false (object untouched) when the
// block is shorter than the definition.
bool unpack_block(const DataDefinition& definition, const std::uint8_t* data, std::size_t size, SimObject& object);

}  // namespace sim_standin
