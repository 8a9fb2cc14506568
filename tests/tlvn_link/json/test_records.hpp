/*
 * Declares test records the json engine reflects over. Each gives a json_name and a constexpr
 * tuple of json::field entries that bind a key to a member pointer. The tuple's order is the
 * written key order unless json_write_order overrides it. Fields can be marked required() or
 * write_only(). The members cover doubles, floats, signed and unsigned integers, strings,
 * optionals, arrays, vectors, nested records and an enum written by a custom Codec. Records with a
 * defaulted operator== can be compared as a whole after reading back.
 */
#pragma once
// Small records declared the way the real ones are, for the engine's tests.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tlvn_link/json/json.hpp"

namespace test_records {

namespace json = tlvn_link::json;

struct NameData {
    std::string name;

    bool operator==(const NameData&) const = default;
    static constexpr std::string_view json_name = "NameData";
    static constexpr auto json_fields = std::tuple{json::field("name", &NameData::name)};
};

struct FacilityData {
    double latitude = 0;
    double longitude = 0;
    std::int32_t num_runways = 0;
    std::string icao;
    // When empty, it is written as null, as the nested collection test shows.
    std::optional<std::string> region;
    float magvar = 0;

    bool operator==(const FacilityData&) const = default;
    static constexpr std::string_view json_name = "FacilityData";
    static constexpr auto json_fields = std::tuple{
        json::field("latitude", &FacilityData::latitude),       json::field("longitude", &FacilityData::longitude),
        json::field("num_runways", &FacilityData::num_runways), json::field("icao", &FacilityData::icao),
        json::field("region", &FacilityData::region),           json::field("magvar", &FacilityData::magvar),
    };
};

struct PathData {
    std::uint32_t path_type = 0;
    std::int32_t runway_number = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    float path_width = 0;

    bool operator==(const PathData&) const = default;
    static constexpr std::string_view json_name = "PathData";
    static constexpr auto json_fields = std::tuple{
        json::field("path_type", &PathData::path_type),   json::field("runway_number", &PathData::runway_number),
        json::field("start", &PathData::start),           json::field("end", &PathData::end),
        json::field("path_width", &PathData::path_width),
    };
};

struct Configuration {
    std::uint16_t sim_port = 0;
    std::string database;
    // A fixed-size array of five, zero-filled by default.
    std::array<std::int32_t, 5> key_bindings{};

    bool operator==(const Configuration&) const = default;
    static constexpr std::string_view json_name = "Configuration";
    static constexpr auto json_fields = std::tuple{
        json::field("sim_port", &Configuration::sim_port),
        json::field("database", &Configuration::database),
        json::field("key_bindings", &Configuration::key_bindings),
    };
};

// FrequencySetCommand and Switch have no operator==, so tests can only check their fields one by
// one.
struct FrequencySetCommand {
    std::string command;
    std::uint32_t frequency = 0;

    static constexpr std::string_view json_name = "FrequencySetCommand";
    static constexpr auto json_fields = std::tuple{
        json::field("command", &FrequencySetCommand::command),
        json::field("frequency", &FrequencySetCommand::frequency),
    };
};

struct Switch {
    bool on = false;

    static constexpr std::string_view json_name = "Switch";
    static constexpr auto json_fields = std::tuple{json::field("on", &Switch::on)};
};

enum class Phase { First, Second };

// A collection: optional header that the JSON form requires, lists, a
// write-only state, and a writer order that differs from the array order.
struct Collection {
    std::optional<FacilityData> airport;
    std::vector<PathData> paths;
    std::vector<NameData> names;
    // Write-only, so reading leaves it at First.
    Phase phase = Phase::First;

    bool operator==(const Collection&) const = default;
    static constexpr std::string_view json_name = "Collection";
    static constexpr auto json_fields = std::tuple{
        json::field("airport", &Collection::airport).required(),
        json::field("paths", &Collection::paths),
        json::field("names", &Collection::names),
        json::field("phase", &Collection::phase).write_only(),
    };
    // Names the same four keys as json_fields, each once, but puts names before paths.
    static constexpr std::array json_write_order{std::string_view{"airport"}, std::string_view{"names"},
                                                 std::string_view{"paths"}, std::string_view{"phase"}};
};

}  // namespace test_records

// Write-only custom kind: the enumeration's name as a string.
template <>
struct tlvn_link::json::Codec<test_records::Phase> {
    // The Codec only writes: any value other than First is written as "Second".
    static void write(Writer& w, test_records::Phase phase) {
        w.string(phase == test_records::Phase::First ? "First" : "Second");
    }
};
