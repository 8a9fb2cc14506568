#include <array>
#include <functional>

#include "traffic_fixture.hpp"

namespace traffic_test {
namespace {

struct NoConnectionCase {
    const char* name;
    std::function<int()> call;
    int expected;
};

// Every family's result while no connection is open.
const NoConnectionCase no_connection_cases[] = {
    {"closeSimConnect", [] { return closeSimConnect(); }, -1},
    {"registerDataDefinition", [] { return registerDataDefinition(); }, -1},
    {"getNextDispatch", [] { return getNextDispatch(); }, -1},
    {"injectAircraft", [] { return injectAircraft(1, "t", "n", 0, 0, 0, 0, 0, 0, 0, true); }, -1},
    {"injectObject", [] { return injectObject(1, "t", 0, 0, 0); }, -1},
    {"injectStaticAircraft", [] { return injectStaticAircraft(1, "t", "n", "LFPG"); }, -1},
    {"removeAircraft", [] { return removeAircraft(7); }, 1},
    {"updateAircraft", [] { return updateAircraft(7, 0, 0, 0, 0, 0, 0, 0); }, 1},
    {"setEngineState", [] { return setEngineState(7, 1, true); }, 1},
    {"updateXPNDR", [] { return updateXPNDR(7, "7700", true); }, 1},
    {"setGearUp", [] { return setGearUp(7); }, 1},
    {"setFreezeAIControl", [] { return setFreezeAIControl(7, true); }, 1},
    {"updateCom1A380", [] { return updateCom1A380(118000000); }, 1},
    {"getGroundAlt", [] { return static_cast<int>(getGroundAlt(7)); }, -1},
};

void expect_no_connection_results() {
    for (const auto& c : no_connection_cases) EXPECT_EQ(c.call(), c.expected) << c.name;
}

TEST(TlvnTrafficNoListener, OpenFailsAndLaterCallsStayOffSimConnect) {
    sim_standin::Server server;
    server.start();
    setenv(protocol::address_variable, server.address().c_str(), 1);
    server.fail_call("SimConnect_Open", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(openSimConnect(), -1);
    expect_no_connection_results();
    const auto calls = server.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "SimConnect_Open");
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "TLVNDLLSimConnection");
}

TEST(TlvnTrafficNoListener, OpenWithoutStandinReturnsMinusOne) {
    sim_standin::Server server;
    server.start();
    const auto address = server.address();
    server.stop();
    setenv(protocol::address_variable, address.c_str(), 1);
    EXPECT_EQ(openSimConnect(), -1);
    expect_no_connection_results();
}

using TlvnTrafficConnection = TrafficTest;

TEST_F(TlvnTrafficConnection, CloseEndsTheConnectionForEveryExport) {
    ASSERT_EQ(closeSimConnect(), 0);
    EXPECT_EQ(calls("SimConnect_Close").size(), 1u);
    server.clear_calls();
    expect_no_connection_results();
    EXPECT_TRUE(calls().empty());
}

TEST_F(TlvnTrafficConnection, FailedCloseStillRetiresTheHandle) {
    server.fail_call("SimConnect_Close", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(closeSimConnect(), -1);
    server.clear_calls();
    expect_no_connection_results();
    EXPECT_TRUE(calls().empty());
}

TEST_F(TlvnTrafficConnection, OpenAgainAfterCloseWorks) {
    ASSERT_EQ(closeSimConnect(), 0);
    ASSERT_EQ(openSimConnect(), 0);
    EXPECT_EQ(setGearUp(7), 0);
    EXPECT_EQ(calls("SimConnect_TransmitClientEvent").size(), 1u);
}

TEST_F(TlvnTrafficConnection, RegisterDataDefinitionAddsTheInitialPosition) {
    ASSERT_EQ(registerDataDefinition(), 0);
    const auto added = calls("SimConnect_AddToDataDefinition");
    ASSERT_EQ(added.size(), 1u);
    const auto& a = added[0].args;
    EXPECT_EQ(std::get<std::uint32_t>(a.at(0)), 0u);
    EXPECT_EQ(std::get<std::string>(a.at(1)), "Initial Position");
    EXPECT_TRUE(std::holds_alternative<protocol::NullText>(a.at(2)));
    EXPECT_EQ(std::get<std::uint32_t>(a.at(3)), std::uint32_t{SIMCONNECT_DATATYPE_INITPOSITION});
    EXPECT_EQ(std::get<float>(a.at(4)), 0.0f);
    EXPECT_EQ(std::get<std::uint32_t>(a.at(5)), SIMCONNECT_UNUSED);

    server.fail_call("SimConnect_AddToDataDefinition", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(registerDataDefinition(), -1);
}

// Opening again registers everything on the new connection, even when some
// registration calls fail.
class TlvnTrafficRegistrations : public TrafficTest {
protected:
    void reopen_with_failures() {
        closeSimConnect();
        server.clear_calls();
        server.fail_call("SimConnect_MapClientEventToSimEvent", 3, SIMCONNECT_E_FAIL);
        server.fail_call("SimConnect_AddToDataDefinition", 5, SIMCONNECT_E_FAIL);
        ASSERT_EQ(openSimConnect(), 0);
    }
};

TEST_F(TlvnTrafficRegistrations, MapsThe36EventsInOrder) {
    reopen_with_failures();
    constexpr std::array<std::uint32_t, 36> order{0,  1,  2,  3,  4,  29, 30, 31, 32, 33, 5,  6,
                                                  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                  27, 28, 19, 20, 21, 23, 22, 24, 26, 25, 34, 35};
    const std::map<std::uint32_t, std::string> names{
        {0, "FREEZE_LATITUDE_LONGITUDE_SET"}, {1, "FREEZE_ALTITUDE_SET"}, {2, "FREEZE_ATTITUDE_SET"},
        {3, "ENGINE_AUTO_SHUTDOWN"}, {4, "ENGINE_AUTO_START"}, {5, "THROTTLE_CUT"}, {6, "THROTTLE_DECR"},
        {7, "THROTTLE_10"}, {8, "THROTTLE_20"}, {9, "THROTTLE_30"}, {10, "THROTTLE_40"}, {11, "THROTTLE_50"},
        {12, "THROTTLE_60"}, {13, "THROTTLE_70"}, {14, "THROTTLE_80"}, {15, "THROTTLE_90"},
        {16, "THROTTLE_100"}, {17, "SPOILERS_ON"}, {18, "SPOILERS_OFF"}, {19, "GEAR_DOWN"}, {20, "GEAR_UP"},
        {21, "BAROMETRIC"}, {22, "COM_STBY_RADIO_SET_HZ"}, {23, "COM1_RADIO_SWAP"}, {24, "COM_RADIO_SET_HZ"},
        {25, "COM2_STBY_RADIO_SET_HZ"}, {26, "COM2_RADIO_SWAP"}, {27, "FLAPS_1"}, {28, "FLAPS_UP"},
        {29, "NAV_LIGHTS_SET"}, {30, "LANDING_LIGHTS_SET"}, {31, "TAXI_LIGHTS_SET"}, {32, "BEACON_LIGHTS_SET"},
        {33, "STROBES_SET"}, {34, "XPNDR_SET"}, {35, "XPNDR_IDENT_ON"}};
    const auto mapped = calls("SimConnect_MapClientEventToSimEvent");
    ASSERT_EQ(mapped.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(u32(mapped[i], 0), order[i]) << "mapping " << i;
        EXPECT_EQ(std::get<std::string>(mapped[i].args.at(1)), names.at(order[i])) << "mapping " << i;
    }
}

TEST_F(TlvnTrafficRegistrations, AddsThe61DefinitionEntriesInOrder) {
    reopen_with_failures();
    struct Expected {
        std::uint32_t define;
        std::size_t entries;
    };
    constexpr Expected definitions[] = {{7, 1},  {8, 1},  {9, 1},  {10, 1},   {1, 3},  {2, 4},
                                        {4, 7},  {15, 19}, {16, 4}, {5, 6},   {6, 6},  {14, 2},
                                        {1002, 1}, {11, 1}, {12, 1}, {13, 1}, {17, 1}, {18, 1}};
    const auto added = calls("SimConnect_AddToDataDefinition");
    ASSERT_EQ(added.size(), 61u);
    std::size_t i = 0;
    for (const auto& d : definitions)
        for (std::size_t n = 0; n < d.entries; ++n, ++i) {
            EXPECT_EQ(u32(added[i], 0), d.define) << "entry " << i;
            EXPECT_EQ(std::get<float>(added[i].args.at(4)), 0.0f) << "entry " << i;
            EXPECT_EQ(u32(added[i], 5), SIMCONNECT_UNUSED) << "entry " << i;
        }

    // The user-aircraft definition is the 136-byte record, entry by entry.
    struct Entry {
        const char* datum;
        const char* units;
        std::uint32_t type;
    };
    constexpr std::uint32_t F64 = SIMCONNECT_DATATYPE_FLOAT64, I32 = SIMCONNECT_DATATYPE_INT32;
    constexpr Entry user[] = {
        {"PLANE LATITUDE", "degrees", F64}, {"PLANE LONGITUDE", "degrees", F64},
        {"INDICATED ALTITUDE CALIBRATED", "feet", F64}, {"PRESSURE ALTITUDE", "feet", F64},
        {"PLANE HEADING DEGREES TRUE", "degrees", F64}, {"PLANE HEADING DEGREES MAGNETIC", "degrees", F64},
        {"COM ACTIVE FREQUENCY:1", "Mhz", F64}, {"COM ACTIVE FREQUENCY:2", "Mhz", F64},
        {"TRANSPONDER CODE:1", "", F64}, {"AIRSPEED INDICATED", "knots", F64}, {"GROUND VELOCITY", "knots", F64},
        {"GROUND ALTITUDE", "feet", F64}, {"ZULU TIME", "seconds", F64}, {"ZULU DAY OF WEEK", "number", I32},
        {"TIME OF DAY", "number", I32}, {"CAMERA STATE", "", I32}, {"SIM ON GROUND", "", I32},
        {"WING SPAN", "", F64}, {"ABSOLUTE TIME", "", F64}};
    constexpr std::size_t first_user_entry = 1 + 1 + 1 + 1 + 3 + 4 + 7;
    for (std::size_t n = 0; n < std::size(user); ++n) {
        const auto& call = added[first_user_entry + n];
        EXPECT_EQ(std::get<std::string>(call.args.at(1)), user[n].datum);
        EXPECT_EQ(std::get<std::string>(call.args.at(2)), user[n].units) << user[n].datum;
        EXPECT_EQ(u32(call, 3), user[n].type) << user[n].datum;
    }
}

}  // namespace
}  // namespace traffic_test
