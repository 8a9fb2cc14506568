/*
 * Pins the exact text debug_text gives for each error variant, for the three payload types and for
 * two received SimConnect records. The text uses a struct-like form with field names, braces and
 * quoted strings.
 */
#include <gtest/gtest.h>

#include <string>

#include <SimConnect.h>

#include "flightwire_sdk/simconnect/base.hpp"

namespace flightwire_sdk::simconnect {
namespace {

// Turns a plain number into a pointer so the printed data_addr is known in advance. The pointer is
// only printed, never read through.
const std::byte* address(std::uintptr_t value) { return reinterpret_cast<const std::byte*>(value); }

struct ErrorCase {
    SimConnectError error;
    const char* text;
};

const ErrorCase error_cases[] = {
    {simconnect_error::SimConnectError{-2147467259}, "SimConnectError(-2147467259)"},
    {simconnect_error::SimConnectError{1}, "SimConnectError(1)"},
    {simconnect_error::SimConnectException{7}, "SimConnectException(7)"},
    {simconnect_error::SimConnectException{4294967295u}, "SimConnectException(4294967295)"},
    {simconnect_error::UnimplementedMessageType{4}, "UnimplementedMessageType(4)"},
    {simconnect_error::UnimplementedMessageType{-1}, "UnimplementedMessageType(-1)"},
    {simconnect_error::ObjectMismatch{"StarData", "tlvn_link::sim_types::sid_data::SidData"},
     R"(ObjectMismatch { actual: "StarData", expected: "tlvn_link::sim_types::sid_data::SidData" })"},
    {simconnect_error::UnexpectedError{"failed to create CString"}, R"(UnexpectedError("failed to create CString"))"},
    {simconnect_error::UnexpectedError{"a \"b\" \\ c\nd\te\x01"}, R"(UnexpectedError("a \"b\" \\ c\nd\te\u{1}"))"},
};

TEST(DebugText, Errors) {
    for (const auto& c : error_cases) EXPECT_EQ(debug_text(c.error), c.text);
}

TEST(DebugText, Payloads) {
    // Only the type name and the address are printed, never the size. The address is lowercase hex
    // without padding: 8000 prints as 0x1f40, and a null pointer prints as 0x0.
    EXPECT_EQ(debug_text(UserCraftObject{"AirplaneData", address(8000), 696}),
              R"(UserCraftObject { type_name: "AirplaneData", data_addr: 0x1f40 })");
    EXPECT_EQ(debug_text(DataObject{"RunwayData", address(0xABCDEF0), 68}),
              R"(DataObject { type_name: "RunwayData", data_addr: 0xabcdef0 })");
    EXPECT_EQ(debug_text(AiCraftObject{3, "AiCraftData", address(16), 64}),
              R"(AiCraftObject { request_id: 3, type_name: "AiCraftData", data_addr: 0x10 })");
    EXPECT_EQ(debug_text(DataObject{"", nullptr, 0}), R"(DataObject { type_name: "", data_addr: 0x0 })");
}

TEST(DebugText, ReceivedRecords) {
    const SIMCONNECT_RECV header{24, 6, 1};
    EXPECT_EQ(debug_text(header), "SIMCONNECT_RECV { dwSize: 24, dwVersion: 6, dwID: 1 }");
    // The exception record prints its nested header as _base first, then its own three fields in
    // order.
    const SIMCONNECT_RECV_EXCEPTION exception{{24, 6, 1}, 7, 5, 2};
    EXPECT_EQ(debug_text(exception),
              "SIMCONNECT_RECV_EXCEPTION { _base: SIMCONNECT_RECV { dwSize: 24, dwVersion: 6, dwID: 1 }, "
              "dwException: 7, dwSendID: 5, dwIndex: 2 }");
}

}  // namespace
}  // namespace flightwire_sdk::simconnect
