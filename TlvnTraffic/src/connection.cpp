#include "connection.hpp"

#include <TlvnTraffic.h>

#include "definition_table.hpp"
#include "event_table.hpp"

namespace tlvn_traffic {

HANDLE hSimConnect = nullptr;

namespace {

HRESULT add_entry(DataDefinition id, const DefinitionEntry& entry) {
    return SimConnect_AddToDataDefinition(hSimConnect, id, entry.datum, entry.units, entry.type, 0.0f,
                                          SIMCONNECT_UNUSED);
}

// Results are not looked at: a failed registration shows up later as a
// failed event or write.
void register_all() {
    for (const auto& mapping : event_mappings)
        SimConnect_MapClientEventToSimEvent(hSimConnect, mapping.id, mapping.simEvent);
    for (const auto& definition : registered_definitions)
        for (const auto& entry : definition.entries) add_entry(definition.id, entry);
}

}  // namespace
}  // namespace tlvn_traffic

using namespace tlvn_traffic;

extern "C" int openSimConnect(void) {
    if (failed(SimConnect_Open(&hSimConnect, "TLVNDLLSimConnection", nullptr, 0, nullptr, 0))) {
        hSimConnect = nullptr;
        return -1;
    }
    register_all();
    return 0;
}

extern "C" int closeSimConnect(void) {
    if (hSimConnect == nullptr) return -1;
    // A handle given to SimConnect_Close may be freed even when it fails, so
    // it is never used again.
    const HRESULT hr = SimConnect_Close(hSimConnect);
    hSimConnect = nullptr;
    return failed(hr) ? -1 : 0;
}

extern "C" int registerDataDefinition(void) {
    if (hSimConnect == nullptr) return -1;
    const HRESULT hr = add_entry(initial_position_definition.id, initial_position_definition.entries.front());
    return failed(hr) ? -1 : 0;
}
