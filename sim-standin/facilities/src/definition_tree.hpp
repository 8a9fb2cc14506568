// The parsed form of a facility definition, shared by the parser and the
// message builder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "facility_tables.hpp"
#include "sim_standin/facilities.hpp"

namespace sim_standin {

struct DefinitionField {
    const facility_tables::FieldInfo* info;
    std::string key;  // in the dump item: the block's key prefix, then the field's key
};

struct DefinitionBlock {
    const facility_tables::BlockInfo* info = nullptr;  // null for the root
    const facility_tables::ChildPlacement* placement = nullptr;
    std::vector<DefinitionField> fields;
    std::vector<DefinitionBlock> children;
};

struct FacilityDefinition::Impl {
    DefinitionBlock root;
    // Child indices from the root down to the open block; indices, not
    // pointers, since opening a sibling moves the vector's elements.
    std::vector<std::size_t> open_path;

    DefinitionBlock& open_block() {
        DefinitionBlock* block = &root;
        for (const std::size_t index : open_path) block = &block->children[index];
        return *block;
    }
};

}  // namespace sim_standin
