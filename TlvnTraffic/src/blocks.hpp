// Data blocks written to the simulator, fields in their definition's entry
// order, each checked against the definition table.
#pragma once

#include <cstdint>

#include <TlvnTraffic.h>

#include "definition_table.hpp"

namespace tlvn_traffic {

#pragma pack(push, 1)
// Fields follow the entry order of aircraft_state, which puts bank and pitch before heading,
// unlike the parameter order of updateAircraft.
struct AircraftStateBlock {
    double latitude, longitude, altitude, bank, pitch, heading, airspeed;
};
// Packed so its size equals the sum of its entry widths: six doubles, 48 bytes.
struct GroundStateBlock {
    double latitude, longitude, heading, airspeed, altitudeAboveGround, pitch;
};
struct EnginesBlock {
    double n1Engine1, n1Engine2, n2Engine1, n2Engine2, throttle1, throttle2;
};
// Elevator comes first to match the definition. updateFlightControls fills both ailerons from one
// value.
struct FlightControlsBlock {
    float elevator, rudder, aileronLeft, aileronRight;
};
struct GearPositionsBlock {
    float right, left, center;
};
// Two int32 entries, 8 bytes.
struct TransponderBlock {
    std::int32_t code, state;
};
#pragma pack(pop)

// Each check compares a struct's size with block_size, the summed entry widths of its definition.
// Changing an entry type or dropping an entry fails the build, and an id missing from the tables
// gives 0 and fails too.
static_assert(sizeof(AircraftStateBlock) == block_size(DEF_AIRCRAFT_STATE));
static_assert(sizeof(GroundStateBlock) == block_size(DEF_GROUND_STATE));
static_assert(sizeof(EnginesBlock) == block_size(DEF_ENGINES));
static_assert(sizeof(FlightControlsBlock) == block_size(DEF_FLIGHT_CONTROLS));
static_assert(sizeof(GearPositionsBlock) == block_size(DEF_GEAR_POSITIONS));
static_assert(sizeof(TransponderBlock) == block_size(DEF_TRANSPONDER));
// Single-entry definitions are written as bare scalars, so each scalar type must match that
// entry's width.
static_assert(sizeof(float) == block_size(DEF_JET_THRUST));
static_assert(sizeof(double) == block_size(DEF_ALT_ABOVE_GROUND));
static_assert(sizeof(double) == block_size(DEF_PITCH));
static_assert(sizeof(std::int32_t) == block_size(DEF_ENGINE_COMBUSTION_1));
static_assert(sizeof(std::int32_t) == block_size(DEF_ENGINE_COMBUSTION_2));
static_assert(sizeof(std::int32_t) == block_size(DEF_ENGINE_COMBUSTION_3));
static_assert(sizeof(std::int32_t) == block_size(DEF_ENGINE_COMBUSTION_4));
static_assert(sizeof(SIMCONNECT_DATA_INITPOSITION) == block_size(DEF_INITIAL_POSITION));
static_assert(sizeof(UserAircraftData) == block_size(DEF_USER_AIRCRAFT));
static_assert(sizeof(AirportData) == block_size(DEF_AIRPORT_DATA));

}  // namespace tlvn_traffic
