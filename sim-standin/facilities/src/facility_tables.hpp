// What the stand-in knows about facility blocks: which blocks exist, where
// each may be opened, where its items live in an airport dump, and the wire
// type and dump key of every field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sim_standin::facility_tables {

enum class WireType : std::uint8_t { F64, F32, I32, U32, Text };

// Blocks that share a field list share a group.
enum class FieldGroup : std::uint8_t {
    Airport,
    Runway,
    Pavement,
    Start,
    Frequency,
    Parking,
    TaxiName,
    TaxiPath,
    TaxiPoint,
    Approach,
    ApproachTransition,
    EnrouteTransition,
    RunwayTransition,
    Procedure,
    Leg,
};

struct BlockInfo {
    std::string_view name;
    FieldGroup group;
    std::uint32_t facility_type;
    // Prepended to every field key; the pavement blocks read runway keys.
    std::string_view key_prefix;
};

// Where the items of a child block come from, seen from its parent's item.
enum class ItemSource : std::uint8_t {
    List,    // every element of the array parent[key]; each is its children's parent
    Member,  // the one object parent[key]; its children read from the parent
    Inline,  // the parent item itself, one item
};

struct ChildPlacement {
    std::string_view parent;  // empty for the top level
    std::string_view child;
    ItemSource source;
    std::string_view key;
};

struct FieldInfo {
    FieldGroup group;
    std::string_view name;
    WireType type;
    std::uint8_t size;  // bytes on the wire
    std::string_view key;
};

const BlockInfo* find_block(std::string_view name);
const ChildPlacement* find_child(std::string_view parent, std::string_view child);
const FieldInfo* find_field(FieldGroup group, std::string_view name);

}  // namespace sim_standin::facility_tables
