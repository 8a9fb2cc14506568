#include "standin_fixture.hpp"

namespace flightwire_sdk::simconnect::test {
namespace {

using Connection = StandIn;

TEST_F(Connection, OpenPassesTheClientNameAndQueuesOpen) {
    auto connection = open_connection();
    const auto calls = server_.calls("SimConnect_Open");
    ASSERT_EQ(calls.size(), 1u);
    // The name must be followed by two zero values, so the other arguments that open passes have
    // to stay zero.
    EXPECT_EQ(calls[0].args, (std::vector<Value>{std::string("Talverin"), std::uint32_t{0}, std::uint32_t{0}}));
}

TEST_F(Connection, NameWithZeroByteCallsNothing) {
    // The length 9 keeps the embedded zero byte inside the view. A C string cannot carry that
    // byte, so open refuses the name before making any platform call.
    const auto opened = SimConnect::open(std::string_view("Tal\0verin", 9));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), SimConnectError(simconnect_error::UnexpectedError{"failed to create CString"}));
    EXPECT_TRUE(server_.calls().empty());
}

TEST_F(Connection, OpenWithoutSimulatorFails) {
    server_.stop();
    const auto opened = SimConnect::open("Talverin");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error(), SimConnectError(simconnect_error::SimConnectError{SIMCONNECT_E_FAIL}));
    EXPECT_EQ(log_text(), "");
}

TEST_F(Connection, EveryNonZeroOpenResultIsAnError) {
    // A positive code and -1 fail just as E_FAIL does, so any result other than zero counts as a
    // failed open.
    for (const std::int32_t hresult : std::initializer_list<std::int32_t>{SIMCONNECT_E_FAIL, 1, -1}) {
        server_.fail_call("SimConnect_Open", 1, hresult);
        const auto opened = SimConnect::open("Talverin");
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error(), SimConnectError(simconnect_error::SimConnectError{hresult}));
    }
}

TEST_F(Connection, DestroyingClosesOnceEvenAfterMoves) {
    {
        auto connection = open_connection();
        SimConnect moved = std::move(connection);
        SimConnect assigned = std::move(moved);
        // Moving a connection must not close the handle it gives up.
        EXPECT_TRUE(server_.calls("SimConnect_Close").empty());
    }
    // The moved-from objects close nothing, and the last owner closes exactly once.
    EXPECT_EQ(server_.calls("SimConnect_Close").size(), 1u);
}

}  // namespace
}  // namespace flightwire_sdk::simconnect::test
