// Shared helpers of the facility tests: expected blocks built byte by byte,
// message header access, and the fixture airports.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim_standin/facilities.hpp"
#include "sim_standin/wire_writer.hpp"
#include "tlvn_test/facility_definition_files.hpp"

namespace facility_test {

using Bytes = std::vector<std::uint8_t>;
using Texts = std::vector<std::string>;

inline Texts join(std::initializer_list<Texts> parts) {
    Texts all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A definition block: its open text, its fields, the blocks inside, its close.
inline Texts block(const std::string& name, const Texts& fields, const Texts& inner = {}) {
    return join({{"OPEN " + name}, fields, inner, {"CLOSE " + name}});
}

// Little-endian block builder with the procedure-leg layout on top.
struct Block : sim_standin::wire::BlockWriter<Block> {
    Bytes bytes;

    Block& leg(std::int32_t type, std::string_view fix, std::string_view region, std::int32_t fix_type,
               std::int32_t alt_desc, float alt1, float alt2, float speed, double lat, double lon,
               std::array<std::int32_t, 4> flags) {
        i32(type).text(fix, 8).text(region, 8).i32(fix_type).i32(alt_desc).f32(alt1).f32(alt2).f32(speed);
        f64(lat).f64(lon);
        for (const auto flag : flags) i32(flag);
        return *this;
    }
};

// Header fields of a facility-data message, by offset.
inline std::uint32_t word(const Bytes& message, std::size_t offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | message.at(offset + static_cast<std::size_t>(i));
    return v;
}
enum Offset : std::size_t {
    Size = 0,
    Version = 4,
    Id = 8,
    UserRequest = 12,
    Unique = 16,
    Parent = 20,
    Type = 24,
    IsListItem = 28,
    ItemIndex = 32,
    ListSize = 36,
    Data = 40,
};
inline Bytes data_of(const Bytes& message) { return {message.begin() + Data, message.end()}; }

inline nlohmann::json fixture(const std::string& icao) {
    std::ifstream in(std::string(TLVN_AIRPORTS_DIR) + "/" + icao + ".json");
    return nlohmann::json::parse(in);
}

inline sim_standin::FacilityDefinition definition(const Texts& texts) {
    sim_standin::FacilityDefinition def;
    for (const auto& text : texts)
        if (!def.add(text)) throw std::runtime_error("definition rejected " + text);
    return def;
}

// ZZTS's second runway as its facility-data block, by hand from the fixture.
inline Bytes second_runway_block() {
    return Block{}
        .f64(51.4352)
        .f64(-1.315)
        .f64(103.25)
        .f32(142.0f)
        .f32(1250.5f)
        .f32(30.0f)
        .f32(250.0f)
        .i32(2)
        .i32(14)
        .i32(1)
        .i32(32)
        .i32(2)
        .text("", 8)
        .bytes;
}

}  // namespace facility_test
