#include <array>
#include <functional>

#include "traffic_fixture.hpp"

namespace traffic_test {
namespace {

// One export, wrapped so a table can call it, and the result it must give without a connection.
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

// Runs every case and names the failing export in the message, so one broken export does not hide
// the others.
void expect_no_connection_results() {
    for (const auto& c : no_connection_cases) EXPECT_EQ(c.call(), c.expected) << c.name;
}

TEST(TlvnTrafficNoListener, OpenFailsAndLaterCallsStayOffSimConnect) {
    sim_standin::Server server;
    tlvn_test::start_standin(server);
    server.fail_call("SimConnect_Open", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(openSimConnect(), -1);
    expect_no_connection_results();
    const auto calls = server.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].function, "SimConnect_Open");
    EXPECT_EQ(std::get<std::string>(calls[0].args.at(0)), "TLVNDLLSimConnection");
}

// Starting and then stopping the server gives an address where nothing listens. Pointing the
// address variable at it makes the open fail at connect time rather than through an injected
// HRESULT.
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

// The close must succeed, which relies on the fixture having a connection open. Clearing the log
// afterwards lets the final check prove that no export after the close sent anything.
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

// A reopened connection carries client events again: `setGearUp` arrives as exactly one
// TransmitClientEvent.
TEST_F(TlvnTrafficConnection, OpenAgainAfterCloseWorks) {
    ASSERT_EQ(closeSimConnect(), 0);
    ASSERT_EQ(openSimConnect(), 0);
    EXPECT_EQ(setGearUp(7), 0);
    EXPECT_EQ(calls("SimConnect_TransmitClientEvent").size(), 1u);
}

// Expected arguments: define id 0, datum "Initial Position", null units (NullText, not an empty
// string), the INITPOSITION type, epsilon 0 and an unused datum id.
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

    // Failing the first AddToDataDefinition after this point makes the export report -1.
    server.fail_call("SimConnect_AddToDataDefinition", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(registerDataDefinition(), -1);
}

// Opening again registers everything on the new connection, even when some
// registration calls fail.
class TlvnTrafficRegistrations : public TrafficTest {
protected:
    // The log is cleared after the close, so it holds only what the reopen registers. The failures
    // hit the third event mapping and the fifth definition entry, and `openSimConnect` must still
    // return 0, so a failed registration does not abort the open.
    void reopen_with_failures() {
        closeSimConnect();
        server.clear_calls();
        server.fail_call("SimConnect_MapClientEventToSimEvent", 3, SIMCONNECT_E_FAIL);
        server.fail_call("SimConnect_AddToDataDefinition", 5, SIMCONNECT_E_FAIL);
        ASSERT_EQ(openSimConnect(), 0);
    }
};

// The failed third mapping is still logged, and the count stays 36, so mapping continues past a
// failure.
TEST_F(TlvnTrafficRegistrations, MapsThe36EventsInOrder) {
    reopen_with_failures();
    // Event ids in the order they are mapped; for example, mapping 5 is event 29 and mapping 10 is
    // event 5.
    constexpr std::array<std::uint32_t, 36> order{0,  1,  2,  3,  4,  29, 30, 31, 32, 33, 5,  6,
                                                  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                  27, 28, 19, 20, 21, 23, 22, 24, 26, 25, 34, 35};
    // Sim event name for each event id; the `at` lookup throws if `order` holds an id missing
    // here.
    const std::map<std::uint32_t, std::string> names{{0, "FREEZE_LATITUDE_LONGITUDE_SET"},
                                                     {1, "FREEZE_ALTITUDE_SET"},
                                                     {2, "FREEZE_ATTITUDE_SET"},
                                                     {3, "ENGINE_AUTO_SHUTDOWN"},
                                                     {4, "ENGINE_AUTO_START"},
                                                     {5, "THROTTLE_CUT"},
                                                     {6, "THROTTLE_DECR"},
                                                     {7, "THROTTLE_10"},
                                                     {8, "THROTTLE_20"},
                                                     {9, "THROTTLE_30"},
                                                     {10, "THROTTLE_40"},
                                                     {11, "THROTTLE_50"},
                                                     {12, "THROTTLE_60"},
                                                     {13, "THROTTLE_70"},
                                                     {14, "THROTTLE_80"},
                                                     {15, "THROTTLE_90"},
                                                     {16, "THROTTLE_100"},
                                                     {17, "SPOILERS_ON"},
                                                     {18, "SPOILERS_OFF"},
                                                     {19, "GEAR_DOWN"},
                                                     {20, "GEAR_UP"},
                                                     {21, "BAROMETRIC"},
                                                     {22, "COM_STBY_RADIO_SET_HZ"},
                                                     {23, "COM1_RADIO_SWAP"},
                                                     {24, "COM_RADIO_SET_HZ"},
                                                     {25, "COM2_STBY_RADIO_SET_HZ"},
                                                     {26, "COM2_RADIO_SWAP"},
                                                     {27, "FLAPS_1"},
                                                     {28, "FLAPS_UP"},
                                                     {29, "NAV_LIGHTS_SET"},
                                                     {30, "LANDING_LIGHTS_SET"},
                                                     {31, "TAXI_LIGHTS_SET"},
                                                     {32, "BEACON_LIGHTS_SET"},
                                                     {33, "STROBES_SET"},
                                                     {34, "XPNDR_SET"},
                                                     {35, "XPNDR_IDENT_ON"}};
    // Each mapping's argument 0 must be the event id at that place in `order` and its argument 1
    // that id's name; for mapping 5 that is 29 with NAV_LIGHTS_SET.
    const auto mapped = calls("SimConnect_MapClientEventToSimEvent");
    ASSERT_EQ(mapped.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(u32(mapped[i], 0), order[i]) << "mapping " << i;
        EXPECT_EQ(std::get<std::string>(mapped[i].args.at(1)), names.at(order[i])) << "mapping " << i;
    }
}

// Sixty-one entries are expected even though the fifth fails, so a failed entry does not stop the
// rest.
TEST_F(TlvnTrafficRegistrations, AddsThe61DefinitionEntriesInOrder) {
    reopen_with_failures();
    // SimConnect's data types: 1 INT32, 3 FLOAT32, 4 FLOAT64, 7 STRING64.
    struct Entry {
        // Definition id the datum is added to.
        std::uint32_t define;
        const char* datum;
        const char* units;
        // Data type code, as listed in the comment above.
        std::uint32_t type;
    };
    // Entries in call order. Empty units here are expected as an empty string, unlike the NullText
    // units of the initial-position entry.
    const Entry entries[] = {
        {7, "GENERAL ENG COMBUSTION:1", "Bool", 1},
        {8, "GENERAL ENG COMBUSTION:2", "Bool", 1},
        {9, "GENERAL ENG COMBUSTION:3", "Bool", 1},
        {10, "GENERAL ENG COMBUSTION:4", "Bool", 1},
        {1, "GEAR RIGHT POSITION", "percent over 100", 3},
        {1, "GEAR LEFT POSITION", "percent over 100", 3},
        {1, "GEAR CENTER POSITION", "percent over 100", 3},
        {2, "ELEVATOR DEFLECTION", "degrees", 3},
        {2, "RUDDER DEFLECTION", "degrees", 3},
        {2, "AILERON LEFT DEFLECTION", "degrees", 3},
        {2, "AILERON RIGHT DEFLECTION", "degrees", 3},
        {4, "PLANE LATITUDE", "degrees", 4},
        {4, "PLANE LONGITUDE", "degrees", 4},
        {4, "PLANE ALTITUDE", "feet", 4},
        {4, "PLANE BANK DEGREES", "degrees", 4},
        {4, "PLANE PITCH DEGREES", "degrees", 4},
        {4, "PLANE HEADING DEGREES TRUE", "degrees", 4},
        {4, "AIRSPEED INDICATED", "knots", 4},
        {15, "PLANE LATITUDE", "degrees", 4},
        {15, "PLANE LONGITUDE", "degrees", 4},
        {15, "INDICATED ALTITUDE CALIBRATED", "feet", 4},
        {15, "PRESSURE ALTITUDE", "feet", 4},
        {15, "PLANE HEADING DEGREES TRUE", "degrees", 4},
        {15, "PLANE HEADING DEGREES MAGNETIC", "degrees", 4},
        {15, "COM ACTIVE FREQUENCY:1", "Mhz", 4},
        {15, "COM ACTIVE FREQUENCY:2", "Mhz", 4},
        {15, "TRANSPONDER CODE:1", "", 4},
        {15, "AIRSPEED INDICATED", "knots", 4},
        {15, "GROUND VELOCITY", "knots", 4},
        {15, "GROUND ALTITUDE", "feet", 4},
        {15, "ZULU TIME", "seconds", 4},
        {15, "ZULU DAY OF WEEK", "number", 1},
        {15, "TIME OF DAY", "number", 1},
        {15, "CAMERA STATE", "", 1},
        {15, "SIM ON GROUND", "", 1},
        {15, "WING SPAN", "", 4},
        {15, "ABSOLUTE TIME", "", 4},
        {16, "GROUND ALTITUDE", "feet", 4},
        {16, "AMBIENT WIND DIRECTION", "degrees", 4},
        {16, "AMBIENT WIND VELOCITY", "knots", 4},
        {16, "BAROMETER PRESSURE", "hectopascals", 4},
        {5, "PLANE LATITUDE", "degrees", 4},
        {5, "PLANE LONGITUDE", "degrees", 4},
        {5, "PLANE HEADING DEGREES TRUE", "degrees", 4},
        {5, "AIRSPEED INDICATED", "knots", 4},
        {5, "PLANE ALT ABOVE GROUND", "feet", 4},
        {5, "PLANE PITCH DEGREES", "degrees", 4},
        {6, "TURB ENG N1:1", "percent", 4},
        {6, "TURB ENG N1:2", "percent", 4},
        {6, "TURB ENG N2:1", "percent", 4},
        {6, "TURB ENG N2:2", "percent", 4},
        {6, "GENERAL ENG THROTTLE LEVER POSITION:1", "percent", 4},
        {6, "GENERAL ENG THROTTLE LEVER POSITION:2", "percent", 4},
        {14, "TRANSPONDER CODE:1", "", 1},
        {14, "TRANSPONDER STATE:1", "", 1},
        {1002, "AI TRAFFIC ASSIGNED PARKING", "", 7},
        {11, "TURB ENG JET THRUST:1", "pounds", 3},
        {12, "PLANE ALT ABOVE GROUND", "feet", 4},
        {13, "PLANE PITCH DEGREES", "degrees", 4},
        {17, "PLANE ALT ABOVE GROUND MINUS CG", "feet", 4},
        {18, "PLANE ALTITUDE", "feet", 4},
    };
    // Keeps the table's length tied to the count in the test name.
    static_assert(std::size(entries) == 61);
    const auto added = calls("SimConnect_AddToDataDefinition");
    ASSERT_EQ(added.size(), std::size(entries));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        // Each call's arguments are compared as one vector: define id, datum, units, type, epsilon
        // 0 and datum id 0xFFFFFFFF. The message gives the 1-based entry number and datum.
        EXPECT_EQ(added[i].args, (std::vector<protocol::Value>{e.define, std::string(e.datum), std::string(e.units),
                                                               e.type, 0.0f, std::uint32_t{0xFFFFFFFF}}))
            << "entry " << i + 1 << ": " << e.datum;
    }
}

}  // namespace
}  // namespace traffic_test
