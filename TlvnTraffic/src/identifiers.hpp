// The library's fixed SimConnect identifiers: client events, data
// definitions and request ids.
#pragma once

#include <cstdint>

namespace tlvn_traffic {

// Client event ids, mapped to simulator events when the connection opens. Events are sent by these
// numbers.
enum ClientEvent : std::uint32_t {
    EVENT_FREEZE_LATITUDE_LONGITUDE_SET = 0,
    EVENT_FREEZE_ALTITUDE_SET = 1,
    EVENT_FREEZE_ATTITUDE_SET = 2,
    EVENT_ENGINE_AUTO_SHUTDOWN = 3,
    EVENT_ENGINE_AUTO_START = 4,
    EVENT_THROTTLE_CUT = 5,
    EVENT_THROTTLE_DECR = 6,
    EVENT_THROTTLE_10 = 7,
    EVENT_THROTTLE_20 = 8,
    EVENT_THROTTLE_30 = 9,
    EVENT_THROTTLE_40 = 10,
    EVENT_THROTTLE_50 = 11,
    EVENT_THROTTLE_60 = 12,
    EVENT_THROTTLE_70 = 13,
    EVENT_THROTTLE_80 = 14,
    EVENT_THROTTLE_90 = 15,
    EVENT_THROTTLE_100 = 16,
    EVENT_SPOILERS_ON = 17,
    EVENT_SPOILERS_OFF = 18,
    EVENT_GEAR_DOWN = 19,
    EVENT_GEAR_UP = 20,
    EVENT_BAROMETRIC = 21,
    EVENT_COM_STBY_RADIO_SET_HZ = 22,
    EVENT_COM1_RADIO_SWAP = 23,
    EVENT_COM_RADIO_SET_HZ = 24,
    EVENT_COM2_STBY_RADIO_SET_HZ = 25,
    EVENT_COM2_RADIO_SWAP = 26,
    EVENT_FLAPS_1 = 27,
    EVENT_FLAPS_UP = 28,
    EVENT_NAV_LIGHTS_SET = 29,
    EVENT_LANDING_LIGHTS_SET = 30,
    EVENT_TAXI_LIGHTS_SET = 31,
    EVENT_BEACON_LIGHTS_SET = 32,
    EVENT_STROBES_SET = 33,
    EVENT_XPNDR_SET = 34,
    EVENT_XPNDR_IDENT_ON = 35,
};

// Data definition ids, each naming one definition in the definition table. The value 3 is unused.
enum DataDefinition : std::uint32_t {
    DEF_INITIAL_POSITION = 0,
    DEF_GEAR_POSITIONS = 1,
    DEF_FLIGHT_CONTROLS = 2,
    DEF_AIRCRAFT_STATE = 4,
    DEF_GROUND_STATE = 5,
    DEF_ENGINES = 6,
    DEF_ENGINE_COMBUSTION_1 = 7,
    DEF_ENGINE_COMBUSTION_2 = 8,
    DEF_ENGINE_COMBUSTION_3 = 9,
    DEF_ENGINE_COMBUSTION_4 = 10,
    DEF_JET_THRUST = 11,
    DEF_ALT_ABOVE_GROUND = 12,
    DEF_PITCH = 13,
    DEF_TRANSPONDER = 14,
    DEF_USER_AIRCRAFT = 15,
    DEF_AIRPORT_DATA = 16,
    DEF_GROUND_ALTITUDE = 17,
    DEF_PLANE_ALTITUDE = 18,
    DEF_ASSIGNED_PARKING = 1002,
};

// Request ids start above 1000, so they never fall in the creation range 1..1000 that fills the
// assigned-id table.
enum RequestId : std::uint32_t {
    REQ_RELEASE_CONTROL = 1001,
    REQ_REMOVE_OBJECT = 1003,
    REQ_USER_AIRCRAFT = 1004,
    REQ_AIRPORT_DATA = 1005,
    REQ_GROUND_ALTITUDE = 1006,
    REQ_PLANE_ALTITUDE = 1007,
};

// Creation request ids that have a place in the assigned-id table.
inline constexpr std::int64_t first_creation_request = 1;
// Creation requests outside this range still create objects, but getRegisteredObjectId then
// returns 0 for them.
inline constexpr std::int64_t last_creation_request = 1000;

}  // namespace tlvn_traffic
