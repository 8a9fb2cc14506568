// Turning one received message into a notification.
#include <cstdint>
#include <cstring>
#include <string>

#include <SimConnect.h>

#include "flightwire_sdk/simconnect/base.hpp"
#include "log.hpp"
#include "message.hpp"
#include "tlvn_base/stdout_lines.hpp"

namespace flightwire_sdk::simconnect {
namespace {

// Where the fields of the messages read here lie.
constexpr std::size_t header_size = sizeof(SIMCONNECT_RECV);
// These are byte offsets from the start of the message, and the header's id is its third 32-bit
// field. Every u32 read below ends by byte 40, so one holds(data_offset) check guards all the
// fixed fields of object and facility data.
constexpr std::size_t id_offset = 8;
constexpr std::size_t object_request_id_offset = 12;
constexpr std::size_t object_id_offset = 16;
constexpr std::size_t object_define_id_offset = 20;
constexpr std::size_t facility_request_id_offset = 12;
constexpr std::size_t facility_type_offset = 24;
constexpr std::size_t data_offset = 40;

using DispatchResult = Result<std::optional<Notification>>;

// This is the error for any message shorter than the fields read from it.
SimConnectError too_short() { return simconnect_error::UnexpectedError{message_too_short}; }

// The record is copied out whole before its fields are read, so nothing relies on the receive
// buffer's alignment. An exception message is logged and then returned as an error, never as a
// notification.
DispatchResult exception(const Message& message) {
    SIMCONNECT_RECV_EXCEPTION record;
    if (!message.holds(sizeof record)) return too_short();
    std::memcpy(&record, message.at(0), sizeof record);
    FLIGHTWIRE_LOG(Warn, "Received " + debug_text(record));
    return SimConnectError{simconnect_error::SimConnectException{record.dwException}};
}

// Only the define id chooses between AI and user aircraft, and every other definition is taken as
// user aircraft data. ai_craft and user_craft are dereferenced without a check, so both must be
// set in kinds. For example, with ai_definition_id 100, request 103 gives 3, while request 5 wraps
// to 4294967201.
DispatchResult object_data(const Message& message, const DispatchKinds& kinds) {
    FLIGHTWIRE_LOG(Trace, "Received SIMCONNECT_RECV_SIMOBJECT_DATA");
    if (!message.holds(data_offset)) return too_short();
    const auto request_id = *message.u32(object_request_id_offset);
    const auto define_id = *message.u32(object_define_id_offset);
    const auto* data = message.at(data_offset);
    const auto size = message.size_from(data_offset);
    // AI requests are numbered from the AI definition's id; what is handed on
    // is the number within them (unsigned, so an id below the base wraps).
    if (define_id == kinds.ai_definition_id)
        return std::optional<Notification>{AiCraftObject{request_id - kinds.ai_definition_id,
                                                         std::string(kinds.ai_craft->name), data, size,
                                                         *message.u32(object_id_offset)}};
    return std::optional<Notification>{UserCraftObject{std::string(kinds.user_craft->name), data, size}};
}

// An unknown facility type prints one line and yields no notification rather than an error, so
// polling goes on. The matched kind pointer travels in the payload for later conversion.
DispatchResult facility_data(const Message& message, const DispatchKinds& kinds) {
    if (!message.holds(data_offset)) return too_short();
    const auto type = *message.u32(facility_type_offset);
    const RecordKindInfo* kind = facility_kind(kinds, type);
    if (!kind) {
        const std::string line =
            "Unable to convert recv id facility data_type: " + std::to_string(type) + " into Facility or Runway\n";
        tlvn_base::write_stdout_line(line);
        return std::optional<Notification>{};
    }
    return std::optional<Notification>{DataObject{std::string(kind->name), message.at(data_offset),
                                                  message.size_from(data_offset),
                                                  *message.u32(facility_request_id_offset), kind}};
}

// The size check covers the request id read at offset 12.
DispatchResult facility_data_end(const Message& message) {
    if (!message.holds(sizeof(SIMCONNECT_RECV_FACILITY_DATA_END))) return too_short();
    return std::optional<Notification>{notification::FacilityDataEnd{*message.u32(facility_request_id_offset)}};
}

}  // namespace

// A negative result other than E_FAIL ends in an error, while E_FAIL, a success without S_OK and a
// null buffer all yield no notification. Otherwise the header is checked, its id picks a handler,
// and each handler reads only what it has checked the length for.
Result<std::optional<Notification>> SimConnect::get_next_dispatch(const DispatchKinds& kinds) {
    SIMCONNECT_RECV* data = nullptr;
    DWORD size = 0;
    const std::int32_t result = SimConnect_GetNextDispatch(handle_, &data, &size);
    // E_FAIL is SimConnect's empty queue; any other failing result means its
    // link to the simulator is broken and no message will come any more. A
    // success code other than S_OK carries no message.
    if (result < 0 && result != SIMCONNECT_E_FAIL) return SimConnectError{simconnect_error::SimConnectError{result}};
    if (result != SIMCONNECT_S_OK || data == nullptr) return std::optional<Notification>{};
    const Message message(reinterpret_cast<const std::byte*>(data), size);
    // This check must come before the id read at offset 8.
    if (!message.holds(header_size)) return too_short();
    const auto id = *message.u32(id_offset);
    switch (id) {
        case SIMCONNECT_RECV_ID_NULL: return std::optional<Notification>{};
        case SIMCONNECT_RECV_ID_EXCEPTION: return exception(message);
        case SIMCONNECT_RECV_ID_OPEN:
            FLIGHTWIRE_LOG(Trace, "Received SIMCONNECT_RECV_OPEN");
            return std::optional<Notification>{notification::Open{}};
        case SIMCONNECT_RECV_ID_QUIT:
            FLIGHTWIRE_LOG(Trace, "Received SIMCONNECT_RECV_QUIT");
            return std::optional<Notification>{notification::Quit{}};
        case SIMCONNECT_RECV_ID_SIMOBJECT_DATA: return object_data(message, kinds);
        // By-type object data is logged and dropped, not returned.
        case SIMCONNECT_RECV_ID_SIMOBJECT_DATA_BYTYPE:
            FLIGHTWIRE_LOG(Trace, "Received SIMCONNECT_RECV_SIMOBJECT_DATA_BYTYPE");
            return std::optional<Notification>{};
        case SIMCONNECT_RECV_ID_FACILITY_DATA: return facility_data(message, kinds);
        case SIMCONNECT_RECV_ID_FACILITY_DATA_END: return facility_data_end(message);
        default: break;
    }
    // An unhandled id is reinterpreted as signed for the error and the log, so large unsigned ids
    // show as negative numbers.
    const auto signed_id = static_cast<std::int32_t>(id);
    FLIGHTWIRE_LOG(Warn, "Received unhandled notification ID: " + std::to_string(signed_id));
    return SimConnectError{simconnect_error::UnimplementedMessageType{signed_id}};
}

}  // namespace flightwire_sdk::simconnect
