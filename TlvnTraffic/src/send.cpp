#include "send.hpp"

#include "connection.hpp"
#include "definition_table.hpp"

namespace tlvn_traffic {

int transmit_event(std::uint32_t object, ClientEvent event, std::uint32_t data) {
    if (hSimConnect == nullptr) return 1;
    const HRESULT hr =
        SimConnect_TransmitClientEvent(hSimConnect, object, event, data, 0, SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
    return failed(hr) ? 1 : 0;
}

int transmit_two_events(std::uint32_t object, ClientEvent first, std::uint32_t firstData, ClientEvent second,
                        std::uint32_t secondData) {
    if (transmit_event(object, first, firstData) != 0) return 1;
    return transmit_event(object, second, secondData);
}

int set_data(DataDefinition definition, std::uint32_t object, const void* block, std::size_t size) {
    const std::uint32_t unitSize = block_size(definition);
    // A block that does not match the definition would make SimConnect read
    // past it.
    if (hSimConnect == nullptr || unitSize == 0 || size != unitSize) return 1;
    const HRESULT hr =
        SimConnect_SetDataOnSimObject(hSimConnect, definition, object, 0, 0, unitSize, const_cast<void*>(block));
    return failed(hr) ? 1 : 0;
}

void request_once(RequestId request, DataDefinition definition, std::uint32_t object) {
    if (hSimConnect == nullptr) return;
    SimConnect_RequestDataOnSimObject(hSimConnect, request, definition, object, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0);
}

}  // namespace tlvn_traffic
