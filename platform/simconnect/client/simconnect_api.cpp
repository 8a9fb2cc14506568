// The exported SimConnect functions: each one is a single round trip to the
// simulator stand-in, except GetNextDispatch, which hands out batches fetched
// in one.
#include "SimConnect.h"

#include <cstdlib>
#include <cstring>

#include "connection.hpp"
#include "handle_registry.hpp"

namespace {

namespace protocol = simconnect_standin::protocol;
using protocol::Function;
using protocol::Value;
using simconnect_standin::client::Connection;
using simconnect_standin::client::find_connection;
using simconnect_standin::client::link_broken_hresult;

Value u32(DWORD v) { return Value{static_cast<std::uint32_t>(v)}; }

// Text and data arguments are written into the request straight from the
// caller's memory.
struct Text {
    const char* s;
};
struct Data {
    const void* p;
    std::size_t size;
};
Text text(const char* s) { return {s}; }
Data bytes(const void* data, std::size_t size) { return {data, size}; }
Data init_position(const SIMCONNECT_DATA_INITPOSITION& position) { return bytes(&position, sizeof position); }

void put(protocol::Writer& w, const Value& v) { w.value(v); }
void put(protocol::Writer& w, Text t) { w.text(t.s); }
void put(protocol::Writer& w, Data d) { w.data(d.p, d.size); }

template <class... Args>
protocol::Writer arguments(const Args&... args) {
    protocol::Writer w;
    (put(w, args), ...);
    return w;
}

template <class... Args>
HRESULT round_trip(HANDLE handle, Function function, const Args&... args) {
    auto connection = find_connection(handle);
    if (!connection) return SIMCONNECT_E_FAIL;
    std::lock_guard lock(connection->mutex());
    auto reply = connection->call(function, arguments(args...));
    return reply ? reply->hresult : link_broken_hresult;
}

}  // namespace

SIMCONNECTAPI SimConnect_Open(HANDLE* phSimConnect, const char* szName, HWND, DWORD UserEventWin32, HANDLE,
                              DWORD ConfigIndex) {
    if (phSimConnect == nullptr || szName == nullptr) return SIMCONNECT_E_FAIL;
    const char* configured = std::getenv(protocol::address_variable);
    auto address = protocol::parse_address(configured != nullptr ? configured : "");
    if (!address) return SIMCONNECT_E_FAIL;
    auto connection = std::make_shared<Connection>();
    if (!connection->connect(*address)) return SIMCONNECT_E_FAIL;
    auto reply = connection->call(Function::Open, arguments(text(szName), u32(UserEventWin32), u32(ConfigIndex)));
    if (!reply) return SIMCONNECT_E_FAIL;
    if (reply->hresult != SIMCONNECT_S_OK) return reply->hresult;
    *phSimConnect = simconnect_standin::client::register_connection(std::move(connection));
    return SIMCONNECT_S_OK;
}

SIMCONNECTAPI SimConnect_Close(HANDLE hSimConnect) {
    auto connection = simconnect_standin::client::release_connection(hSimConnect);
    if (!connection) return SIMCONNECT_E_FAIL;
    std::lock_guard lock(connection->mutex());
    auto reply = connection->call(Function::Close, protocol::Writer{});
    connection->close();
    return reply ? reply->hresult : link_broken_hresult;
}

SIMCONNECTAPI SimConnect_GetNextDispatch(HANDLE hSimConnect, SIMCONNECT_RECV** ppData, DWORD* pcbData) {
    if (ppData == nullptr) return SIMCONNECT_E_FAIL;
    auto connection = find_connection(hSimConnect);
    if (!connection) return SIMCONNECT_E_FAIL;
    std::lock_guard lock(connection->mutex());
    // One round trip fetches what the stand-in has queued; it is handed out
    // one message per call.
    auto next = connection->next_fetched();
    if (!next) {
        auto reply = connection->call(Function::GetNextDispatchBatch, protocol::Writer{});
        if (!reply) return link_broken_hresult;
        if (reply->hresult != SIMCONNECT_S_OK) return reply->hresult;
        connection->keep_fetched(std::move(reply->values));
        next = connection->next_fetched();
        if (!next) return SIMCONNECT_E_FAIL;
    }
    if (const auto* failure = std::get_if<std::int32_t>(&*next))
        return *failure != SIMCONNECT_S_OK ? *failure : SIMCONNECT_E_FAIL;
    auto* message = std::get_if<protocol::Bytes>(&*next);
    // Anything shorter than a header would be read past its end.
    if (message == nullptr || message->size() < sizeof(SIMCONNECT_RECV)) return SIMCONNECT_E_FAIL;
    auto& buffer = connection->dispatch_buffer();
    buffer = std::move(*message);
    *ppData = reinterpret_cast<SIMCONNECT_RECV*>(buffer.data());
    if (pcbData != nullptr) *pcbData = static_cast<DWORD>(buffer.size());
    return SIMCONNECT_S_OK;
}

SIMCONNECTAPI SimConnect_AddToDataDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                             const char* DatumName, const char* UnitsName,
                                             SIMCONNECT_DATATYPE DatumType, float fEpsilon, DWORD DatumID) {
    return round_trip(hSimConnect, Function::AddToDataDefinition, u32(DefineID), text(DatumName), text(UnitsName),
                      u32(static_cast<DWORD>(DatumType)), Value{fEpsilon}, u32(DatumID));
}

SIMCONNECTAPI SimConnect_RequestDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_REQUEST_ID RequestID,
                                                SIMCONNECT_DATA_DEFINITION_ID DefineID, SIMCONNECT_OBJECT_ID ObjectID,
                                                SIMCONNECT_PERIOD Period, SIMCONNECT_DATA_REQUEST_FLAG Flags,
                                                DWORD origin, DWORD interval, DWORD limit) {
    return round_trip(hSimConnect, Function::RequestDataOnSimObject, u32(RequestID), u32(DefineID), u32(ObjectID),
                      u32(static_cast<DWORD>(Period)), u32(Flags), u32(origin), u32(interval), u32(limit));
}

SIMCONNECTAPI SimConnect_SetDataOnSimObject(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                            SIMCONNECT_OBJECT_ID ObjectID, SIMCONNECT_DATA_SET_FLAG Flags,
                                            DWORD ArrayCount, DWORD cbUnitSize, void* pDataSet) {
    const std::uint64_t size =
        pDataSet == nullptr ? 0 : std::uint64_t{cbUnitSize} * (ArrayCount == 0 ? 1 : std::uint64_t{ArrayCount});
    // A block the stand-in would refuse as a broken frame is refused here.
    if (size > protocol::max_frame_size / 2) return SIMCONNECT_E_FAIL;
    return round_trip(hSimConnect, Function::SetDataOnSimObject, u32(DefineID), u32(ObjectID), u32(Flags),
                      u32(ArrayCount), u32(cbUnitSize), bytes(pDataSet, static_cast<std::size_t>(size)));
}

SIMCONNECTAPI SimConnect_TransmitClientEvent(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                             SIMCONNECT_CLIENT_EVENT_ID EventID, DWORD dwData,
                                             SIMCONNECT_NOTIFICATION_GROUP_ID GroupID, DWORD Flags) {
    return round_trip(hSimConnect, Function::TransmitClientEvent, u32(ObjectID), u32(EventID), u32(dwData),
                      u32(GroupID), u32(Flags));
}

SIMCONNECTAPI SimConnect_MapClientEventToSimEvent(HANDLE hSimConnect, SIMCONNECT_CLIENT_EVENT_ID EventID,
                                                  const char* EventName) {
    return round_trip(hSimConnect, Function::MapClientEventToSimEvent, u32(EventID), text(EventName));
}

SIMCONNECTAPI SimConnect_AddToFacilityDefinition(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                                 const char* FieldName) {
    return round_trip(hSimConnect, Function::AddToFacilityDefinition, u32(DefineID), text(FieldName));
}

SIMCONNECTAPI SimConnect_RequestFacilityData(HANDLE hSimConnect, SIMCONNECT_DATA_DEFINITION_ID DefineID,
                                             SIMCONNECT_DATA_REQUEST_ID RequestID, const char* ICAO,
                                             const char* Region) {
    return round_trip(hSimConnect, Function::RequestFacilityData, u32(DefineID), u32(RequestID), text(ICAO),
                      text(Region));
}

SIMCONNECTAPI SimConnect_AICreateNonATCAircraft(HANDLE hSimConnect, const char* szContainerTitle,
                                                const char* szTailNumber, SIMCONNECT_DATA_INITPOSITION InitPos,
                                                SIMCONNECT_DATA_REQUEST_ID RequestID) {
    return round_trip(hSimConnect, Function::AICreateNonATCAircraft, text(szContainerTitle), text(szTailNumber),
                      init_position(InitPos), u32(RequestID));
}

SIMCONNECTAPI SimConnect_AICreateParkedATCAircraft(HANDLE hSimConnect, const char* szContainerTitle,
                                                   const char* szTailNumber, const char* szAirportID,
                                                   SIMCONNECT_DATA_REQUEST_ID RequestID) {
    return round_trip(hSimConnect, Function::AICreateParkedATCAircraft, text(szContainerTitle), text(szTailNumber),
                      text(szAirportID), u32(RequestID));
}

SIMCONNECTAPI SimConnect_AICreateSimulatedObject(HANDLE hSimConnect, const char* szContainerTitle,
                                                 SIMCONNECT_DATA_INITPOSITION InitPos,
                                                 SIMCONNECT_DATA_REQUEST_ID RequestID) {
    return round_trip(hSimConnect, Function::AICreateSimulatedObject, text(szContainerTitle), init_position(InitPos),
                      u32(RequestID));
}

SIMCONNECTAPI SimConnect_AIReleaseControl(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                          SIMCONNECT_DATA_REQUEST_ID RequestID) {
    return round_trip(hSimConnect, Function::AIReleaseControl, u32(ObjectID), u32(RequestID));
}

SIMCONNECTAPI SimConnect_AIRemoveObject(HANDLE hSimConnect, SIMCONNECT_OBJECT_ID ObjectID,
                                        SIMCONNECT_DATA_REQUEST_ID RequestID) {
    return round_trip(hSimConnect, Function::AIRemoveObject, u32(ObjectID), u32(RequestID));
}
