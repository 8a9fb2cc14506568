/*
 * Altitude and airport getters return what an earlier object-data reply stored for that object,
 * sending a fresh one-time request on each connected call. -1.0 or a zeroed record means no reply
 * yet. Replies are filed by request id: 1005 airport data, 1006 ground altitude, 1007 plane
 * altitude. removeAircraft drops the stored altitudes but not the airport data.
 */
#include <functional>

#include "traffic_fixture.hpp"

namespace traffic_test {
namespace {

// Request id and data definition the getter must put in its request.
struct AltitudeCase {
    const char* name;
    std::function<double(unsigned)> call;
    std::uint32_t request;
    std::uint32_t definition;
};

void PrintTo(const AltitudeCase& c, std::ostream* os) { *os << c.name; }

const AltitudeCase altitude_cases[] = {
    {"getGroundAlt", getGroundAlt, 1006, 17},
    {"getPlaneAlt", getPlaneAlt, 1007, 18},
};

class TlvnTrafficAltitude : public TrafficTest, public ::testing::WithParamInterface<AltitudeCase> {};

TEST_P(TlvnTrafficAltitude, ReturnsAnEarlierReplyAndAsksAgain) {
    const auto& c = GetParam();
    constexpr std::uint32_t object = 501;
    // No reply yet, so -1.0 comes back while the request goes out.
    EXPECT_EQ(c.call(object), -1.0);
    auto requests = calls("SimConnect_RequestDataOnSimObject");
    ASSERT_EQ(requests.size(), 1u);
    const std::vector<std::uint32_t> args{c.request, c.definition, object, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0};
    for (std::size_t a = 0; a < args.size(); ++a) EXPECT_EQ(u32(requests[0], a), args[a]) << "arg " << a;
    drain();

    server.queue_message(object_data_message(c.request, object, bytes_of(321.5)));
    EXPECT_EQ(getNextDispatch(), -1);
    EXPECT_EQ(c.call(object), 321.5);
    EXPECT_EQ(c.call(object + 1), -1.0);
    // One request per call: the first read, the read giving 321.5, and the read for object 502.
    EXPECT_EQ(calls("SimConnect_RequestDataOnSimObject").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(, TlvnTrafficAltitude, ::testing::ValuesIn(altitude_cases),
                         [](const auto& info) { return std::string(info.param.name); });

using TlvnTrafficReadBack = TrafficTest;

TEST_F(TlvnTrafficReadBack, AirportDataIsZeroUntilAReply) {
    constexpr std::uint32_t object = 601;
    // Both reads before any reply give 32 zero bytes, and each sends a request.
    EXPECT_EQ(bytes_of(getAirportData(object)), Bytes(32, 0));
    EXPECT_EQ(bytes_of(getAirportData(object)), Bytes(32, 0));
    const auto requests = calls("SimConnect_RequestDataOnSimObject");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(u32(requests[0], 0), 1005u);
    EXPECT_EQ(u32(requests[0], 1), 16u);
    EXPECT_EQ(u32(requests[0], 2), object);
    drain();

    // The four doubles fill groundAltitude, windDirection, windVelocity and barometerPressure in
    // that order.
    server.queue_message(object_data_message(1005, object, block_of(100.0, 270.0, 12.0, 1013.25)));
    pump();
    const AirportData data = getAirportData(object);
    EXPECT_EQ(data.groundAltitude, 100.0);
    EXPECT_EQ(data.windDirection, 270.0);
    EXPECT_EQ(data.windVelocity, 12.0);
    EXPECT_EQ(data.barometerPressure, 1013.25);
}

TEST_F(TlvnTrafficReadBack, ReadBackWithoutConnectionReturnsTheStore) {
    constexpr std::uint32_t object = 602;
    server.queue_message(object_data_message(1006, object, bytes_of(55.0)));
    pump();
    // After closing, the getter sends nothing and answers from the store.
    closeSimConnect();
    server.clear_calls();
    EXPECT_EQ(getGroundAlt(object), 55.0);
    EXPECT_TRUE(calls().empty());
}

// The stand-in answers one-time requests for objects it knows.
TEST_F(TlvnTrafficReadBack, RoundTripThroughTheStandin) {
    const auto object = server.add_ai_object({{"PLANE ALTITUDE", 1234.0}});
    EXPECT_EQ(getPlaneAlt(object), -1.0);
    pump();
    EXPECT_EQ(getPlaneAlt(object), 1234.0);
}

// Stores airport data and both altitudes for object 701 before each test, then forgets those
// calls.
class TlvnTrafficRemoval : public TrafficTest {
protected:
    static constexpr std::uint32_t object = 701;
    void SetUp() override {
        TrafficTest::SetUp();
        server.queue_message(object_data_message(1005, object, block_of(1.0, 2.0, 3.0, 4.0)));
        server.queue_message(object_data_message(1006, object, bytes_of(10.0)));
        server.queue_message(object_data_message(1007, object, bytes_of(20.0)));
        pump(3);
        server.clear_calls();
    }
};

TEST_F(TlvnTrafficRemoval, ForgetsTheAltitudesButKeepsTheAirportData) {
    EXPECT_EQ(removeAircraft(object), 0);
    const auto removals = calls("SimConnect_AIRemoveObject");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(u32(removals[0], 0), object);
    // removeAircraft passes 1003 as the second argument.
    EXPECT_EQ(u32(removals[0], 1), 1003u);
    EXPECT_EQ(getGroundAlt(object), -1.0);
    EXPECT_EQ(getPlaneAlt(object), -1.0);
    EXPECT_EQ(getAirportData(object).barometerPressure, 4.0);
}

TEST_F(TlvnTrafficRemoval, FailedRemovalKeepsEverything) {
    // The failed removal returns 1 and leaves both altitudes stored.
    server.fail_call("SimConnect_AIRemoveObject", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(removeAircraft(object), 1);
    EXPECT_EQ(getGroundAlt(object), 10.0);
    EXPECT_EQ(getPlaneAlt(object), 20.0);
}

}  // namespace
}  // namespace traffic_test
