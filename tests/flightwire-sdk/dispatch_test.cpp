#include <chrono>
#include <cstring>
#include <initializer_list>
#include <regex>

#include "standin_fixture.hpp"

namespace flightwire_sdk::simconnect::test {
namespace {

using Dispatch = StandIn;

// On failure this records a test failure with the error's text and returns nullopt. Otherwise it
// returns the notification, which may itself be empty.
std::optional<Notification> take(SimConnect& connection) {
    auto result = connection.get_next_dispatch(tlvn_link::sim_types::dispatch_kinds());
    EXPECT_TRUE(result.has_value()) << debug_text(result.error());
    return result ? *result : std::nullopt;
}

SimConnectError take_error(SimConnect& connection) {
    auto result = connection.get_next_dispatch(tlvn_link::sim_types::dispatch_kinds());
    EXPECT_FALSE(result.has_value());
    // An unexpected success returns a default error, so the caller's comparison fails.
    return result ? SimConnectError{} : result.error();
}

TEST_F(Dispatch, EmptyQueueAndNullIdGiveNothingAndLogNothing) {
    auto connection = open_connection();
    EXPECT_EQ(take(connection), std::nullopt);
    // A message with ID 0 gives no notification, just as an empty queue does.
    server_.queue_message(message(0, {}));
    EXPECT_EQ(take(connection), std::nullopt);
    EXPECT_EQ(take(connection), std::nullopt);
    EXPECT_EQ(log_text(), "");
}

// SimConnect's empty queue is E_FAIL; any other failing result is a broken
// link, an error holding the HRESULT; a success code without a message
// (S_FALSE among them) is an empty queue. None is logged.
TEST_F(Dispatch, OnlyAFailingResultOtherThanEFailIsABrokenLink) {
    auto connection = open_connection();
    const std::int32_t pipe_disconnected = static_cast<std::int32_t>(0xC00000B0u);
    // E_FAIL and the positive codes 1, 2 and 0x7fffffff all count as an empty queue.
    for (const std::int32_t hresult : std::initializer_list<std::int32_t>{SIMCONNECT_E_FAIL, 1, 2, 0x7fffffff}) {
        SCOPED_TRACE(hresult);
        server_.fail_call("SimConnect_GetNextDispatch", 1, hresult);
        EXPECT_EQ(take(connection), std::nullopt);
    }
    // These values, including 0x80000000 and -1, each become an error that keeps the exact result.
    for (const std::int32_t hresult : {pipe_disconnected, static_cast<std::int32_t>(0x80000000u), -1}) {
        SCOPED_TRACE(hresult);
        server_.fail_call("SimConnect_GetNextDispatch", 1, hresult);
        EXPECT_EQ(take_error(connection), SimConnectError(simconnect_error::SimConnectError{hresult}));
    }
    // Once the server stops, the next dispatch fails with the pipe_broken value below.
    server_.stop();
    const std::int32_t pipe_broken = static_cast<std::int32_t>(0xC000014Bu);
    EXPECT_EQ(take_error(connection), SimConnectError(simconnect_error::SimConnectError{pipe_broken}));
    EXPECT_EQ(log_text(), "");
}

// The kind the dispatch was given for a facility data type, as it names the payload.
const RecordKindInfo* given(tlvn_link::sim_types::RecordKind kind) {
    // Returns the address of the table entry itself, the entry the dispatch is expected to attach
    // to a facility payload.
    return &tlvn_link::sim_types::record_kind_info(kind);
}

struct NotificationCase {
    const char* name;
    Bytes raw;
    std::optional<Notification> expected;  // data_addr and data_size checked apart
};

const std::vector<NotificationCase>& notification_cases() {
    using tlvn_link::sim_types::RecordKind;
    // For AI aircraft the request_id is the message's request id minus 500 in unsigned arithmetic,
    // so 503 gives 3 and 499 wraps to 4294967295. Definitions 300 and 7 both give the user
    // aircraft. Facility data types map to kinds, for example 0 to FacilityData, 10 to SidData and
    // 23 to PavementData.
    static const std::vector<NotificationCase> cases = {
        {"quit", message(3, {}), notification::Quit{}},
        {"end of facility data", message(29, {9}), notification::FacilityDataEnd{9}},
        {"ai aircraft", object_data(503, 500, patterned(64), 8, 4321), AiCraftObject{3, "AiCraftData", {}, 0, 4321}},
        {"ai aircraft below 500", object_data(499, 500, patterned(64)),
         AiCraftObject{4294967295u, "AiCraftData", {}, 0, 1}},
        {"user aircraft", object_data(333, 300, patterned(696)), UserCraftObject{"AirplaneData"}},
        {"other definition", object_data(1, 7, patterned(8)), UserCraftObject{"AirplaneData"}},
        {"object data by type", object_data(1, 300, patterned(8), 9), std::nullopt},
        {"airport", facility_data(0, patterned(124), 77),
         DataObject{"FacilityData", {}, 0, 77, given(RecordKind::FacilityData)}},
        {"departure", facility_data(10, patterned(20)), DataObject{"SidData", {}, 0, 1, given(RecordKind::SidData)}},
        {"arrival", facility_data(11, patterned(20)), DataObject{"StarData", {}, 0, 1, given(RecordKind::StarData)}},
        {"pavement", facility_data(23, patterned(12)),
         DataObject{"PavementData", {}, 0, 1, given(RecordKind::PavementData)}},
        {"taxi name", facility_data(17, patterned(32)), DataObject{"NameData", {}, 0, 1, given(RecordKind::NameData)}},
    };
    return cases;
}

// The payload without its address, and where its address points.
struct Stripped {
    std::optional<Notification> notification;
    Bytes block;
};

Stripped strip(std::optional<Notification> n) {
    Stripped out;
    auto take_block = [&](auto& payload) {
        if (payload.data_addr != nullptr) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(payload.data_addr);
            // Copies data_size bytes from the payload's address before that address is cleared.
            out.block.assign(p, p + payload.data_size);
        }
        // With the address and size cleared, notifications compare equal whatever buffer they
        // point into.
        payload.data_addr = nullptr;
        payload.data_size = 0;
    };
    if (n) {
        if (auto* p = std::get_if<UserCraftObject>(&*n)) take_block(*p);
        if (auto* p = std::get_if<AiCraftObject>(&*n)) take_block(*p);
        if (auto* p = std::get_if<DataObject>(&*n)) take_block(*p);
    }
    out.notification = std::move(n);
    return out;
}

TEST_F(Dispatch, MessagesBecomeTheirNotifications) {
    auto connection = open_connection();
    for (const auto& c : notification_cases()) {
        SCOPED_TRACE(c.name);
        server_.queue_message(c.raw);
        ::testing::internal::CaptureStdout();
        const auto got = strip(take(connection));
        // A successful dispatch prints nothing to standard output.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(got.notification, c.expected);
        // The data block starts 40 bytes into the message and runs to its end.
        const bool has_payload = c.expected && (std::holds_alternative<UserCraftObject>(*c.expected) ||
                                                std::holds_alternative<AiCraftObject>(*c.expected) ||
                                                std::holds_alternative<DataObject>(*c.expected));
        if (has_payload) {
            EXPECT_EQ(got.block, Bytes(c.raw.begin() + 40, c.raw.end()));
        }
    }
    EXPECT_EQ(log_text(), "");
}

TEST_F(Dispatch, FacilityTypeWithoutKindWritesOneLine) {
    auto connection = open_connection();
    // Types 4, 18, 24 and 4000000000 have no kind, so each gives no notification.
    for (const std::uint32_t type : {4u, 18u, 24u, 4000000000u}) {
        server_.queue_message(facility_data(type, patterned(16)));
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(take(connection), std::nullopt);
        // The line goes through the logging facility's writer of standard output.
        tlvn_link::logging::drain_console_for(std::chrono::seconds(60));
        // The line carries the type number in decimal and ends with a newline. It goes to standard
        // output, not to the log file.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Unable to convert recv id facility data_type: " +
                                                                std::to_string(type) + " into Facility or Runway\n");
    }
    EXPECT_EQ(log_text(), "");
}

// Each log record starts with a timestamp to nanoseconds, the WARN level padded to five
// characters, and the module path with a line number. The pattern matches any time and any line
// number.
const std::string record_start =
    R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{9} \[WARN \] <flightwire_sdk::simconnect::base:\d+>:)";

TEST_F(Dispatch, ExceptionIsAnErrorWithOneWarnRecord) {
    auto connection = open_connection();
    server_.queue_message(message(1, {7, 5, 2}));
    EXPECT_EQ(take_error(connection), SimConnectError(simconnect_error::SimConnectException{7}));
    // The braces in the expected text are escaped to \{ and \} before the regex is built, because
    // braces are regex metacharacters. The record ends with \r\n.
    const std::regex expected(
        record_start +
        std::regex_replace(
            "Received SIMCONNECT_RECV_EXCEPTION { _base: SIMCONNECT_RECV { dwSize: 24, dwVersion: 6, dwID: 1 }, "
            "dwException: 7, dwSendID: 5, dwIndex: 2 }",
            std::regex(R"([{}])"), R"(\$&)") +
        "\r\n");
    // regex_match needs the whole log text to match, so the log must hold exactly this one record.
    EXPECT_TRUE(std::regex_match(log_text(), expected)) << log_text();
}

TEST_F(Dispatch, UnhandledIdIsAnErrorWithOneWarnRecord) {
    auto connection = open_connection();
    server_.queue_message(message(4, {1, 2, 3, 4, 5}));
    EXPECT_EQ(take_error(connection), SimConnectError(simconnect_error::UnimplementedMessageType{4}));
    // ID 0xffffffff is reported as -1, in both the error and the log line.
    server_.queue_message(message(0xffffffffu, {}));
    EXPECT_EQ(take_error(connection), SimConnectError(simconnect_error::UnimplementedMessageType{-1}));
    // The two records must appear in this order, with nothing else in the log.
    const std::regex expected(record_start + "Received unhandled notification ID: 4\r\n" + record_start +
                              "Received unhandled notification ID: -1\r\n");
    EXPECT_TRUE(std::regex_match(log_text(), expected)) << log_text();
}

// A message too short for the fields read is refused, never read past.
TEST_F(Dispatch, ShortMessagesAreRefused) {
    auto connection = open_connection();
    const SimConnectError too_short = simconnect_error::UnexpectedError{message_too_short};
    const Bytes cases[] = {
        message(1, {7}),             // exception without send id and index
        message(8, {503, 1, 500}),   // object data cut before offset 40
        message(28, {1, 2, 0, 10}),  // facility data cut before offset 40
        message(29, {}),             // end of facility data without its request id
    };
    // Each message gives the same too-short error. The log stays empty, even for the exception,
    // which is otherwise logged.
    for (const auto& raw : cases) {
        server_.queue_message(raw);
        EXPECT_EQ(take_error(connection), too_short);
    }
    EXPECT_EQ(log_text(), "");
}

struct RunwayWire {
    // 68 bytes, the size the conversion below needs for a RunwayData record.
    static constexpr RecordKindInfo record_kind =
        tlvn_link::sim_types::record_kind_info(tlvn_link::sim_types::RecordKind::RunwayData);
    std::uint8_t bytes[68];
};

TEST_F(Dispatch, ReceivedFacilityRecordConverts) {
    auto connection = open_connection();
    const auto data = patterned(68);
    // Facility type 1 gives a DataObject that converts as RunwayData.
    server_.queue_message(facility_data(1, data));
    auto got = take(connection);
    ASSERT_TRUE(got && std::holds_alternative<DataObject>(*got));
    const auto record = std::get<DataObject>(*got).try_into_record<RunwayWire>();
    ASSERT_TRUE(record);
    // The record holds exactly the 68 bytes that followed the message header.
    EXPECT_EQ(std::memcmp(record->bytes, data.data(), 68), 0);

    // One byte short of the record: refused.
    server_.queue_message(facility_data(1, patterned(67)));
    got = take(connection);
    // The dispatch still delivers the 67-byte block, and only the conversion refuses it.
    ASSERT_TRUE(got && std::holds_alternative<DataObject>(*got));
    const auto short_record = std::get<DataObject>(*got).try_into_record<RunwayWire>();
    ASSERT_FALSE(short_record);
    EXPECT_EQ(short_record.error(), SimConnectError(simconnect_error::UnexpectedError{message_too_short}));
}

}  // namespace
}  // namespace flightwire_sdk::simconnect::test
