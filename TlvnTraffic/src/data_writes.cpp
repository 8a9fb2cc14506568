// Exports that write one data block to an object.
#include <TlvnTraffic.h>

#include "blocks.hpp"
#include "init_position.hpp"
#include "send.hpp"

using namespace tlvn_traffic;

// set_data sends the block under the given definition. Block fields must follow the definition's
// entries, not the parameter order, so altitude moves to third place.
extern "C" int updateAircraft(unsigned int objectId, double altitude, double latitude, double longitude, double heading,
                              double pitch, double bank, double airspeed) {
    return set_data(DEF_AIRCRAFT_STATE, objectId,
                    AircraftStateBlock{latitude, longitude, altitude, bank, pitch, heading, airspeed});
}

extern "C" int updateAircraftGroundAlternate(unsigned int objectId, double latitude, double longitude, double heading,
                                             double airspeed, double altitudeAboveGround, double pitch) {
    // Fields follow ground_state: latitude, longitude, heading, airspeed, height above ground,
    // pitch.
    return set_data(DEF_GROUND_STATE, objectId,
                    GroundStateBlock{latitude, longitude, heading, airspeed, altitudeAboveGround, pitch});
}

extern "C" int updateEngines(unsigned int objectId, double n1Engine1, double n1Engine2, double n2Engine1,
                             double n2Engine2, double throttle1, double throttle2) {
    return set_data(DEF_ENGINES, objectId,
                    EnginesBlock{n1Engine1, n1Engine2, n2Engine1, n2Engine2, throttle1, throttle2});
}

extern "C" int updateFlightControls(unsigned int objectId, float rudder, float elevator, float aileron) {
    // Elevator goes first in the block even though rudder comes first in the parameters. The
    // aileron value fills both the left and right entries.
    return set_data(DEF_FLIGHT_CONTROLS, objectId, FlightControlsBlock{elevator, rudder, aileron, aileron});
}

extern "C" int forceGearDown(unsigned int objectId) {
    return set_data(DEF_GEAR_POSITIONS, objectId, GearPositionsBlock{0.0f, 0.0f, 0.0f});
}

extern "C" int setReversersOn(unsigned int objectId) {
    // Negative thrust in pounds on engine 1's jet thrust entry.
    constexpr float reverseThrust = -2000.0f;
    return set_data(DEF_JET_THRUST, objectId, reverseThrust);
}

extern "C" int forceAltitude(unsigned int objectId, double altitudeAboveGround) {
    // In a scalar write the value's own size must equal the single entry's width, which blocks.hpp
    // checks.
    return set_data(DEF_ALT_ABOVE_GROUND, objectId, altitudeAboveGround);
}

extern "C" int forcePitch(unsigned int objectId, double pitch) { return set_data(DEF_PITCH, objectId, pitch); }

extern "C" int updateAircraftGround(unsigned int objectId, double latitude, double longitude, double heading,
                                    double airspeed) {
    // Writes through the initial-position definition, so registerDataDefinition must have added
    // it. whole_airspeed turns the airspeed into a whole number, for example 180.7 becomes 180.
    return set_data(DEF_INITIAL_POSITION, objectId,
                    ground_position(latitude, longitude, heading, whole_airspeed(airspeed)));
}
