// The data definitions with their entries. openSimConnect adds
// `registered_definitions` in table order; the initial-position definition is
// added on its own by registerDataDefinition.
#pragma once

#include <SimConnect.h>

#include <array>
#include <cstdint>
#include <span>

#include "identifiers.hpp"

namespace tlvn_traffic {

// One SimConnect datum: its name, its units string and its data type. The type alone sets the
// entry's width in the data block.
struct DefinitionEntry {
    const char* datum;
    const char* units;
    SIMCONNECT_DATATYPE type;
};

// A definition id paired with a view of its entries. The span points at the constant arrays below,
// so block_size can walk it at compile time.
struct Definition {
    DataDefinition id;
    std::span<const DefinitionEntry> entries;
};

namespace entries {
// Short names for the three numeric types used below.
constexpr auto I32 = SIMCONNECT_DATATYPE_INT32;
constexpr auto F32 = SIMCONNECT_DATATYPE_FLOAT32;
constexpr auto F64 = SIMCONNECT_DATATYPE_FLOAT64;

// Each engine's combustion is a separate one-entry definition, so setEngineState can write one
// engine without touching the others.
inline constexpr DefinitionEntry combustion1[] = {{"GENERAL ENG COMBUSTION:1", "Bool", I32}};
inline constexpr DefinitionEntry combustion2[] = {{"GENERAL ENG COMBUSTION:2", "Bool", I32}};
inline constexpr DefinitionEntry combustion3[] = {{"GENERAL ENG COMBUSTION:3", "Bool", I32}};
inline constexpr DefinitionEntry combustion4[] = {{"GENERAL ENG COMBUSTION:4", "Bool", I32}};
// Gear positions are given as a fraction ("percent over 100").
inline constexpr DefinitionEntry gear_positions[] = {
    {"GEAR RIGHT POSITION", "percent over 100", F32},
    {"GEAR LEFT POSITION", "percent over 100", F32},
    {"GEAR CENTER POSITION", "percent over 100", F32},
};
inline constexpr DefinitionEntry flight_controls[] = {
    {"ELEVATOR DEFLECTION", "degrees", F32},
    {"RUDDER DEFLECTION", "degrees", F32},
    {"AILERON LEFT DEFLECTION", "degrees", F32},
    {"AILERON RIGHT DEFLECTION", "degrees", F32},
};
// This order fixes the layout that AircraftStateBlock must follow: latitude, longitude, altitude,
// bank, pitch, heading, airspeed.
inline constexpr DefinitionEntry aircraft_state[] = {
    {"PLANE LATITUDE", "degrees", F64},      {"PLANE LONGITUDE", "degrees", F64},
    {"PLANE ALTITUDE", "feet", F64},         {"PLANE BANK DEGREES", "degrees", F64},
    {"PLANE PITCH DEGREES", "degrees", F64}, {"PLANE HEADING DEGREES TRUE", "degrees", F64},
    {"AIRSPEED INDICATED", "knots", F64},
};
// Its 19 entries map in order onto UserAircraftData's fields, which total 136 bytes.
inline constexpr DefinitionEntry user_aircraft[] = {
    {"PLANE LATITUDE", "degrees", F64},
    {"PLANE LONGITUDE", "degrees", F64},
    {"INDICATED ALTITUDE CALIBRATED", "feet", F64},
    {"PRESSURE ALTITUDE", "feet", F64},
    {"PLANE HEADING DEGREES TRUE", "degrees", F64},
    {"PLANE HEADING DEGREES MAGNETIC", "degrees", F64},
    {"COM ACTIVE FREQUENCY:1", "Mhz", F64},
    {"COM ACTIVE FREQUENCY:2", "Mhz", F64},
    {"TRANSPONDER CODE:1", "", F64},
    {"AIRSPEED INDICATED", "knots", F64},
    {"GROUND VELOCITY", "knots", F64},
    {"GROUND ALTITUDE", "feet", F64},
    {"ZULU TIME", "seconds", F64},
    {"ZULU DAY OF WEEK", "number", I32},
    {"TIME OF DAY", "number", I32},
    {"CAMERA STATE", "", I32},
    {"SIM ON GROUND", "", I32},
    {"WING SPAN", "", F64},
    {"ABSOLUTE TIME", "", F64},
};
// Four doubles, matching AirportData in order.
inline constexpr DefinitionEntry airport_data[] = {
    {"GROUND ALTITUDE", "feet", F64},
    {"AMBIENT WIND DIRECTION", "degrees", F64},
    {"AMBIENT WIND VELOCITY", "knots", F64},
    {"BAROMETER PRESSURE", "hectopascals", F64},
};
inline constexpr DefinitionEntry ground_state[] = {
    {"PLANE LATITUDE", "degrees", F64},
    {"PLANE LONGITUDE", "degrees", F64},
    {"PLANE HEADING DEGREES TRUE", "degrees", F64},
    {"AIRSPEED INDICATED", "knots", F64},
    {"PLANE ALT ABOVE GROUND", "feet", F64},
    {"PLANE PITCH DEGREES", "degrees", F64},
};
inline constexpr DefinitionEntry engines[] = {
    {"TURB ENG N1:1", "percent", F64},
    {"TURB ENG N1:2", "percent", F64},
    {"TURB ENG N2:1", "percent", F64},
    {"TURB ENG N2:2", "percent", F64},
    {"GENERAL ENG THROTTLE LEVER POSITION:1", "percent", F64},
    {"GENERAL ENG THROTTLE LEVER POSITION:2", "percent", F64},
};
inline constexpr DefinitionEntry transponder[] = {
    {"TRANSPONDER CODE:1", "", I32},
    {"TRANSPONDER STATE:1", "", I32},
};
// A 64-byte string entry, which entry_width counts as 64.
inline constexpr DefinitionEntry assigned_parking[] = {
    {"AI TRAFFIC ASSIGNED PARKING", "", SIMCONNECT_DATATYPE_STRING64},
};
inline constexpr DefinitionEntry jet_thrust[] = {{"TURB ENG JET THRUST:1", "pounds", F32}};
inline constexpr DefinitionEntry alt_above_ground[] = {{"PLANE ALT ABOVE GROUND", "feet", F64}};
inline constexpr DefinitionEntry pitch[] = {{"PLANE PITCH DEGREES", "degrees", F64}};
// Ground altitude is read through PLANE ALT ABOVE GROUND MINUS CG and cached per object by
// getNextDispatch.
inline constexpr DefinitionEntry ground_altitude[] = {{"PLANE ALT ABOVE GROUND MINUS CG", "feet", F64}};
inline constexpr DefinitionEntry plane_altitude[] = {{"PLANE ALTITUDE", "feet", F64}};
// The initial-position entry has null units.
inline constexpr DefinitionEntry initial_position[] = {
    {"Initial Position", nullptr, SIMCONNECT_DATATYPE_INITPOSITION},
};
}  // namespace entries

// openSimConnect adds these definitions in this order, each with all its entries in array order.
// That entry order is the data block layout.
inline constexpr auto registered_definitions = std::to_array<Definition>({
    {DEF_ENGINE_COMBUSTION_1, entries::combustion1},
    {DEF_ENGINE_COMBUSTION_2, entries::combustion2},
    {DEF_ENGINE_COMBUSTION_3, entries::combustion3},
    {DEF_ENGINE_COMBUSTION_4, entries::combustion4},
    {DEF_GEAR_POSITIONS, entries::gear_positions},
    {DEF_FLIGHT_CONTROLS, entries::flight_controls},
    {DEF_AIRCRAFT_STATE, entries::aircraft_state},
    {DEF_USER_AIRCRAFT, entries::user_aircraft},
    {DEF_AIRPORT_DATA, entries::airport_data},
    {DEF_GROUND_STATE, entries::ground_state},
    {DEF_ENGINES, entries::engines},
    {DEF_TRANSPONDER, entries::transponder},
    {DEF_ASSIGNED_PARKING, entries::assigned_parking},
    {DEF_JET_THRUST, entries::jet_thrust},
    {DEF_ALT_ABOVE_GROUND, entries::alt_above_ground},
    {DEF_PITCH, entries::pitch},
    {DEF_GROUND_ALTITUDE, entries::ground_altitude},
    {DEF_PLANE_ALTITUDE, entries::plane_altitude},
});

// Kept out of registered_definitions so openSimConnect's loop skips it, while block_size still
// recognizes it.
inline constexpr Definition initial_position_definition{DEF_INITIAL_POSITION, entries::initial_position};

// Bytes each type takes in a packed block: INT32 and FLOAT32 take 4, FLOAT64 takes 8, STRING64
// takes 64 and INITPOSITION takes its struct size. Any other type gives 0.
constexpr std::uint32_t entry_width(SIMCONNECT_DATATYPE type) {
    switch (type) {
        case SIMCONNECT_DATATYPE_INT32:
        case SIMCONNECT_DATATYPE_FLOAT32: return 4;
        case SIMCONNECT_DATATYPE_FLOAT64: return 8;
        case SIMCONNECT_DATATYPE_STRING64: return 64;
        case SIMCONNECT_DATATYPE_INITPOSITION: return sizeof(SIMCONNECT_DATA_INITPOSITION);
        default: return 0;
    }
}

// Size of a definition's data block: its entries laid out without padding.
// 0 for an id that is not in the tables.
constexpr std::uint32_t block_size(DataDefinition id) {
    // Adds up the entry widths. For ground_state, 6 × 8 = 48.
    auto sum = [](const Definition& d) {
        std::uint32_t size = 0;
        for (const auto& e : d.entries) size += entry_width(e.type);
        return size;
    };
    // Checked first, because the initial position is not in registered_definitions.
    if (id == initial_position_definition.id) return sum(initial_position_definition);
    for (const auto& d : registered_definitions)
        if (d.id == id) return sum(d);
    return 0;
}

}  // namespace tlvn_traffic
