// Exports that send one or two client events to an object.
#include <TlvnTraffic.h>

#include "send.hpp"

using namespace tlvn_traffic;

namespace {

// The exports without a flag send their event with data 1.
int trigger(std::uint32_t object, ClientEvent event) { return transmit_event(object, event, 1); }

}  // namespace

extern "C" int setGearUp(unsigned int objectId) { return trigger(objectId, EVENT_GEAR_UP); }
extern "C" int setGearDown(unsigned int objectId) { return trigger(objectId, EVENT_GEAR_DOWN); }
// Not a slip: the host is written against both throttle exports sending
// client event 10, EVENT_THROTTLE_40. EVENT_THROTTLE_10 stays mapped and no
// export sends it; "fixing" this changes what the host's aircraft do.
extern "C" int setThrottle10(unsigned int objectId) { return trigger(objectId, EVENT_THROTTLE_40); }
extern "C" int setThrottle40(unsigned int objectId) { return trigger(objectId, EVENT_THROTTLE_40); }
extern "C" int setThrottle90(unsigned int objectId) { return trigger(objectId, EVENT_THROTTLE_90); }
extern "C" int setThrottle100(unsigned int objectId) { return trigger(objectId, EVENT_THROTTLE_100); }
extern "C" int setSpoilersOn(unsigned int objectId) { return trigger(objectId, EVENT_SPOILERS_ON); }
extern "C" int setSpoilersOff(unsigned int objectId) { return trigger(objectId, EVENT_SPOILERS_OFF); }
extern "C" int setFlaps(unsigned int objectId) { return trigger(objectId, EVENT_FLAPS_1); }
extern "C" int retractFlaps(unsigned int objectId) { return trigger(objectId, EVENT_FLAPS_UP); }
extern "C" int setEngineShutdown(unsigned int objectId) { return trigger(objectId, EVENT_ENGINE_AUTO_SHUTDOWN); }
extern "C" int setBaro(unsigned int objectId) { return trigger(objectId, EVENT_BAROMETRIC); }

int setEngineStartup(int objectId) { return trigger(static_cast<std::uint32_t>(objectId), EVENT_ENGINE_AUTO_START); }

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
