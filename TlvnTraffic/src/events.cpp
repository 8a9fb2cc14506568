// Exports that send one or two client events to an object.
#include <TlvnTraffic.h>

#include "send.hpp"

using namespace tlvn_traffic;

extern "C" int setGearUp(unsigned int objectId) { return transmit_event(objectId, EVENT_GEAR_UP, 1); }
extern "C" int setGearDown(unsigned int objectId) { return transmit_event(objectId, EVENT_GEAR_DOWN, 1); }
extern "C" int setThrottle10(unsigned int objectId) { return transmit_event(objectId, EVENT_THROTTLE_40, 1); }
extern "C" int setThrottle40(unsigned int objectId) { return transmit_event(objectId, EVENT_THROTTLE_40, 1); }
extern "C" int setThrottle90(unsigned int objectId) { return transmit_event(objectId, EVENT_THROTTLE_90, 1); }
extern "C" int setThrottle100(unsigned int objectId) { return transmit_event(objectId, EVENT_THROTTLE_100, 1); }
extern "C" int setSpoilersOn(unsigned int objectId) { return transmit_event(objectId, EVENT_SPOILERS_ON, 1); }
extern "C" int setSpoilersOff(unsigned int objectId) { return transmit_event(objectId, EVENT_SPOILERS_OFF, 1); }
extern "C" int setFlaps(unsigned int objectId) { return transmit_event(objectId, EVENT_FLAPS_1, 1); }
extern "C" int retractFlaps(unsigned int objectId) { return transmit_event(objectId, EVENT_FLAPS_UP, 1); }
extern "C" int setEngineShutdown(unsigned int objectId) {
    return transmit_event(objectId, EVENT_ENGINE_AUTO_SHUTDOWN, 1);
}
extern "C" int setBaro(unsigned int objectId) { return transmit_event(objectId, EVENT_BAROMETRIC, 1); }

int setEngineStartup(int objectId) {
    return transmit_event(static_cast<std::uint32_t>(objectId), EVENT_ENGINE_AUTO_START, 1);
}

extern "C" int setNavLights(unsigned int objectId, bool on) {
    return transmit_event(objectId, EVENT_NAV_LIGHTS_SET, on);
}
extern "C" int setLandingLights(unsigned int objectId, bool on) {
    return transmit_event(objectId, EVENT_LANDING_LIGHTS_SET, on);
}
extern "C" int setTaxiLights(unsigned int objectId, bool on) {
    return transmit_event(objectId, EVENT_TAXI_LIGHTS_SET, on);
}
extern "C" int setBeaconLights(unsigned int objectId, bool on) {
    return transmit_event(objectId, EVENT_BEACON_LIGHTS_SET, on);
}
extern "C" int setStrobeLights(unsigned int objectId, bool on) {
    return transmit_event(objectId, EVENT_STROBES_SET, on);
}
extern "C" int setFreezeAIAltitude(unsigned int objectId, bool on) {
    return transmit_event(objectId, EVENT_FREEZE_ALTITUDE_SET, on);
}
extern "C" int setFreezeAIAttitude(unsigned int objectId, bool on) {
    return transmit_event(objectId, EVENT_FREEZE_ATTITUDE_SET, on);
}
extern "C" int setFreezeAIControl(unsigned int objectId, bool on) {
    return transmit_two_events(objectId, EVENT_FREEZE_ATTITUDE_SET, on, EVENT_FREEZE_ALTITUDE_SET, on);
}
