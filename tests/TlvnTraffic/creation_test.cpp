/*
 * Checks that the three AI creation exports pass their title, registration, position or airport,
 * and request id to the matching SimConnect creation call. It also checks that an aircraft's
 * creation answer, once dispatched, releases AI control and registers the new object id, and that
 * each creation export returns -1 when its call fails.
 */
#include <functional>

#include "traffic_fixture.hpp"

namespace traffic_test {
namespace {

using TlvnTrafficCreation = TrafficTest;

// Argument i as a string; `at` throws on a missing argument and `std::get` throws if that argument
// holds another type.
std::string text(const sim_standin::CallRecord& call, std::size_t i) { return std::get<std::string>(call.args.at(i)); }

// The position block is compared in init-position order: latitude 45, longitude 7, altitude 1500,
// pitch 2, bank 3, heading 90, on-ground 0 from false, airspeed 250.
TEST_F(TlvnTrafficCreation, InjectAircraftSendsThePositionAndFilesTheAnswer) {
    EXPECT_EQ(injectAircraft(1000, "Airbus A320", "N123", 1500, 45, 7, 90, 2, 3, 250, false), 0);
    const auto created = calls("SimConnect_AICreateNonATCAircraft");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(text(created[0], 0), "Airbus A320");
    EXPECT_EQ(text(created[0], 1), "N123");
    EXPECT_EQ(bytes(created[0], 2), block_of(45.0, 7.0, 1500.0, 2.0, 3.0, 90.0, 0u, 250u));
    EXPECT_EQ(u32(created[0], 3), 1000u);

    // The stand-in answers with the new object's id.
    const auto objects = server.ai_objects();
    ASSERT_EQ(objects.size(), 1u);
    server.clear_calls();
    EXPECT_EQ(getNextDispatch(), 0);
    EXPECT_EQ(calls("SimConnect_AIReleaseControl").size(), 1u);
    EXPECT_EQ(getRegisteredObjectId(1000), static_cast<int>(objects[0]));
}

// The block puts the object on the ground: altitude, pitch, bank and airspeed are 0, on-ground is
// 1 and heading is 3.
TEST_F(TlvnTrafficCreation, InjectObjectStandsOnTheGround) {
    EXPECT_EQ(injectObject(7, "Pushback Tug", 1, 2, 3), 0);
    const auto created = calls("SimConnect_AICreateSimulatedObject");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(text(created[0], 0), "Pushback Tug");
    EXPECT_EQ(bytes(created[0], 1), block_of(1.0, 2.0, 0.0, 0.0, 0.0, 3.0, 1u, 0u));
    EXPECT_EQ(u32(created[0], 2), 7u);
}

// Argument 2 carries the airport code and argument 3 the request id.
TEST_F(TlvnTrafficCreation, InjectStaticAircraftParksAtTheAirport) {
    EXPECT_EQ(injectStaticAircraft(8, "Boeing 737", "D-ABCD", "EDDF"), 0);
    const auto created = calls("SimConnect_AICreateParkedATCAircraft");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(text(created[0], 0), "Boeing 737");
    EXPECT_EQ(text(created[0], 1), "D-ABCD");
    EXPECT_EQ(text(created[0], 2), "EDDF");
    EXPECT_EQ(u32(created[0], 3), 8u);
}

TEST_F(TlvnTrafficCreation, FailureGivesMinusOne) {
    struct Case {
        const char* function;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"SimConnect_AICreateNonATCAircraft", [] { return injectAircraft(1, "t", "n", 0, 0, 0, 0, 0, 0, 0, true); }},
        {"SimConnect_AICreateSimulatedObject", [] { return injectObject(1, "t", 0, 0, 0); }},
        {"SimConnect_AICreateParkedATCAircraft", [] { return injectStaticAircraft(1, "t", "n", "EDDF"); }},
    };
    // Each case fails the first call of its own function, so each export must give -1.
    for (const auto& c : cases) {
        server.fail_call(c.function, 1, SIMCONNECT_E_FAIL);
        EXPECT_EQ(c.call(), -1) << c.function;
    }
}

}  // namespace
}  // namespace traffic_test
