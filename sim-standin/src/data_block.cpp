/*
 * Converts between a SimObject's named variables and the flat byte blocks that data definitions
 * describe. Each entry's type is looked up in layouts to find its encoding and width. pack_block
 * and unpack_block walk the definition in order and advance by that width, so a block is the entry
 * widths laid end to end. A type with no row takes no bytes and is skipped on both sides, which
 * keeps block_size, packing and unpacking in step. Numbers pass through the object's doubles,
 * while texts and initial positions take their own paths.
 */
#include "data_block.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "SimConnect.h"

namespace sim_standin {

namespace {

enum class Layout { Int32, Int64, Float32, Float64, Text, InitPosition };

struct TypeLayout {
    std::uint32_t type;
    Layout layout;
    std::size_t width;
};

constexpr TypeLayout layouts[] = {
    {SIMCONNECT_DATATYPE_INT32, Layout::Int32, 4},
    {SIMCONNECT_DATATYPE_INT64, Layout::Int64, 8},
    {SIMCONNECT_DATATYPE_FLOAT32, Layout::Float32, 4},
    {SIMCONNECT_DATATYPE_FLOAT64, Layout::Float64, 8},
    {SIMCONNECT_DATATYPE_STRING8, Layout::Text, 8},
    {SIMCONNECT_DATATYPE_STRING32, Layout::Text, 32},
    {SIMCONNECT_DATATYPE_STRING64, Layout::Text, 64},
    {SIMCONNECT_DATATYPE_STRING128, Layout::Text, 128},
    {SIMCONNECT_DATATYPE_STRING256, Layout::Text, 256},
    {SIMCONNECT_DATATYPE_STRING260, Layout::Text, 260},
    {SIMCONNECT_DATATYPE_INITPOSITION, Layout::InitPosition, init_position_size},
};

// Linear scan; nullptr for a type without a row, which callers treat as an entry of zero width.
const TypeLayout* layout_of(std::uint32_t type) {
    for (const auto& l : layouts)
        if (l.type == type) return &l;
    return nullptr;
}

// Truncation toward zero, saturating, NaN as 0.
template <class Int>
Int to_int(double v) {
    // Examples for Int32: 3.9 gives 3, -3.9 gives -3, 1e12 gives 2147483647 and NaN gives 0. The
    // bounds are compared as doubles, so a value at or past a limit clamps instead of overflowing
    // the cast.
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

template <class T>
void put(std::uint8_t* out, T v) {
    // memcpy can write at any offset, which matters because entries are packed with no alignment;
    // the byte order is the host's.
    std::memcpy(out, &v, sizeof v);
}

template <class T>
T get(const std::uint8_t* in) {
    T v;
    std::memcpy(&v, in, sizeof v);
    return v;
}

void pack_entry(const TypeLayout& l, const DataEntry& e, const SimObject& o, std::uint8_t* out) {
    switch (l.layout) {
        // A variable the object lacks packs as 0; Float32 narrows the double and may lose
        // precision.
        case Layout::Int32: return put(out, to_int<std::int32_t>(value_or_zero(o, e.datum)));
        case Layout::Int64: return put(out, to_int<std::int64_t>(value_or_zero(o, e.datum)));
        case Layout::Float32: return put(out, static_cast<float>(value_or_zero(o, e.datum)));
        case Layout::Float64: return put(out, value_or_zero(o, e.datum));
        case Layout::Text: {
            auto it = o.texts.find(e.datum);
            // A missing text leaves the field as the zeros the block was filled with.
            if (it == o.texts.end()) return;
            // A text as long as the field fills it without a terminating zero.
            std::memcpy(out, it->second.data(), std::min(it->second.size(), l.width));
            return;
        }
        case Layout::InitPosition: return write_init_position(o, out);
    }
}

void unpack_entry(const TypeLayout& l, const DataEntry& e, const std::uint8_t* in, SimObject& o) {
    switch (l.layout) {
        // Integers are widened into the object's doubles; Int64 values beyond 2^53 lose low bits.
        case Layout::Int32: o.values[e.datum] = get<std::int32_t>(in); return;
        case Layout::Int64: o.values[e.datum] = static_cast<double>(get<std::int64_t>(in)); return;
        case Layout::Float32: o.values[e.datum] = get<float>(in); return;
        case Layout::Float64: o.values[e.datum] = get<double>(in); return;
        case Layout::Text: {
            // Reads up to the first zero byte or the full width, whichever comes first, so a field
            // with no zero yields all width bytes.
            const auto* end = std::find(in, in + l.width, std::uint8_t{0});
            o.texts[e.datum] = std::string(in, end);
            return;
        }
        case Layout::InitPosition: apply_init_position(in, o); return;
    }
}

}  // namespace

std::optional<std::size_t> entry_width(std::uint32_t type) {
    const auto* l = layout_of(type);
    if (l == nullptr) return std::nullopt;
    return l->width;
}

// Example: INT32, FLOAT64 and STRING8 entries give 4 + 8 + 8 = 20 bytes; an entry of an unknown
// type adds 0.
std::size_t block_size(const DataDefinition& definition) {
    std::size_t size = 0;
    for (const auto& e : definition) size += entry_width(e.type).value_or(0);
    return size;
}

std::vector<std::uint8_t> pack_block(const DataDefinition& definition, const SimObject& object) {
    // Zero-filled up front, so absent texts and the unused tail of short texts come out as zero
    // bytes.
    std::vector<std::uint8_t> block(block_size(definition), 0);
    std::size_t offset = 0;
    for (const auto& e : definition) {
        const auto* l = layout_of(e.type);
        if (l == nullptr) continue;
        pack_entry(*l, e, object, block.data() + offset);
        offset += l->width;
    }
    return block;
}

bool unpack_block(const DataDefinition& definition, const std::uint8_t* data, std::size_t size, SimObject& object) {
    // The length is checked against the whole definition before any write, so a short block
    // changes nothing. Bytes past the definition are ignored.
    if (data == nullptr || size < block_size(definition)) return false;
    for (const auto& e : definition) {
        const auto* l = layout_of(e.type);
        if (l == nullptr) continue;
        unpack_entry(*l, e, data, object);
        data += l->width;
    }
    return true;
}

}  // namespace sim_standin
