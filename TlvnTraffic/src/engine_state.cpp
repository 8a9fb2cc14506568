// setEngineState: combustion of one engine through its own definition.
#include <SimConnect.h>
#include <TlvnTraffic.h>

#include <cstdint>

#include "send.hpp"

namespace tlvn_traffic {
namespace {

DataDefinition combustion_definition(int engine) {
    switch (engine) {
        case 2: return DEF_ENGINE_COMBUSTION_2;
        case 3: return DEF_ENGINE_COMBUSTION_3;
        case 4: return DEF_ENGINE_COMBUSTION_4;
        default: return DEF_ENGINE_COMBUSTION_1;
    }
}

}  // namespace
}  // namespace tlvn_traffic

using namespace tlvn_traffic;

extern "C" int setEngineState(unsigned int objectId, int engine, bool on) {
    // Object 0, the user aircraft, is nothing to do.
    if (objectId == SIMCONNECT_OBJECT_ID_USER) return 0;
    const std::int32_t combustion = on ? 1 : 0;
    return set_data(combustion_definition(engine), objectId, combustion);
}
