/*
 * Each call in the table must send its SimConnect_TransmitClientEvent calls in the listed order
 * and return 0. Each event carries its object, event and data, group 0 and the priority flag. A
 * failed first event returns 1 and stops later events; a failed last event also returns 1.
 */
#include <functional>

#include "traffic_fixture.hpp"

namespace traffic_test {
namespace {

// Expected first three arguments of one TransmitClientEvent call.
struct Event {
    std::uint32_t object;
    std::uint32_t event;
    std::uint32_t data;
};

struct EventCase {
    const char* name;
    std::function<int()> call;
    // In send order; two-entry cases exercise the stop-after-failure path.
    std::vector<Event> events;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

// Some calls share an event: setThrottle10 and setThrottle40 both send 10, and setFreezeAIAttitude
// and setFreezeAIControl both send 2. Light and freeze calls pass their flag as data 1 or 0. Radio
// calls target object 0, or 1 in the MSFS2020 and A380 forms, with the frequency as data. Swapping
// forms add a second event with 0.
const EventCase event_cases[] = {
    {"setGearUp", [] { return setGearUp(9); }, {{9, 20, 1}}},
    {"setGearDown", [] { return setGearDown(9); }, {{9, 19, 1}}},
    {"setThrottle10", [] { return setThrottle10(9); }, {{9, 10, 1}}},
    {"setThrottle40", [] { return setThrottle40(9); }, {{9, 10, 1}}},
    {"setThrottle90", [] { return setThrottle90(9); }, {{9, 15, 1}}},
    {"setThrottle100", [] { return setThrottle100(9); }, {{9, 16, 1}}},
    {"setSpoilersOn", [] { return setSpoilersOn(9); }, {{9, 17, 1}}},
    {"setSpoilersOff", [] { return setSpoilersOff(9); }, {{9, 18, 1}}},
    {"setFlaps", [] { return setFlaps(9); }, {{9, 27, 1}}},
    {"retractFlaps", [] { return retractFlaps(9); }, {{9, 28, 1}}},
    {"setEngineShutdown", [] { return setEngineShutdown(9); }, {{9, 3, 1}}},
    {"setEngineStartup", [] { return setEngineStartup(9); }, {{9, 4, 1}}},
    {"setBaro", [] { return setBaro(9); }, {{9, 21, 1}}},
    {"setNavLightsOn", [] { return setNavLights(9, true); }, {{9, 29, 1}}},
    {"setNavLightsOff", [] { return setNavLights(9, false); }, {{9, 29, 0}}},
    {"setLandingLights", [] { return setLandingLights(9, true); }, {{9, 30, 1}}},
    {"setTaxiLights", [] { return setTaxiLights(9, false); }, {{9, 31, 0}}},
    {"setBeaconLights", [] { return setBeaconLights(9, true); }, {{9, 32, 1}}},
    {"setStrobeLights", [] { return setStrobeLights(9, true); }, {{9, 33, 1}}},
    {"setFreezeAIAltitude", [] { return setFreezeAIAltitude(9, false); }, {{9, 1, 0}}},
    {"setFreezeAIAttitude", [] { return setFreezeAIAttitude(9, true); }, {{9, 2, 1}}},
    {"setFreezeAIControlOn", [] { return setFreezeAIControl(9, true); }, {{9, 2, 1}, {9, 1, 1}}},
    {"setFreezeAIControlOff", [] { return setFreezeAIControl(9, false); }, {{9, 2, 0}, {9, 1, 0}}},
    {"updateCom1withSwap", [] { return updateCom1withSwap(118500000); }, {{0, 22, 118500000}, {0, 23, 0}}},
    {"updateCom1Direct",
     [] { return updateCom1Direct(118500000, 121500000); },
     {{0, 22, 118500000}, {0, 24, 121500000}}},
    {"updateCom2", [] { return updateCom2(127000000); }, {{0, 25, 127000000}, {0, 26, 0}}},
    {"updateCom1MSFS2020", [] { return updateCom1MSFS2020(118500000); }, {{1, 22, 118500000}, {1, 23, 0}}},
    {"updateCom1A380", [] { return updateCom1A380(118500000); }, {{1, 24, 118500000}}},
    {"updateCom2MSFS2020", [] { return updateCom2MSFS2020(127000000); }, {{1, 25, 127000000}, {1, 26, 0}}},
};

class TlvnTrafficEvent : public TrafficTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(TlvnTrafficEvent, SendsItsEventsInOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(c.call(), 0);
    const auto sent = calls("SimConnect_TransmitClientEvent");
    ASSERT_EQ(sent.size(), c.events.size());
    // Sizes were asserted equal, so the index stays in range for both vectors.
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const auto& e = c.events[i];
        const std::vector<std::uint32_t> args{e.object, e.event, e.data, 0, SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY};
        for (std::size_t a = 0; a < args.size(); ++a)
            EXPECT_EQ(u32(sent[i], a), args[a]) << "event " << i << " arg " << a;
    }
}

// A failed first event gives 1 and holds back the second.
TEST_P(TlvnTrafficEvent, FirstFailureGivesOneAndStops) {
    server.fail_call("SimConnect_TransmitClientEvent", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(GetParam().call(), 1);
    // Only the failed event was sent; one-event cases meet this trivially.
    EXPECT_EQ(calls("SimConnect_TransmitClientEvent").size(), 1u);
}

TEST_P(TlvnTrafficEvent, LastFailureGivesOne) {
    // Call numbers count from 1, so events.size() fails the last event; for one-event cases that
    // is also the first.
    server.fail_call("SimConnect_TransmitClientEvent", static_cast<unsigned>(GetParam().events.size()),
                     SIMCONNECT_E_FAIL);
    EXPECT_EQ(GetParam().call(), 1);
}

INSTANTIATE_TEST_SUITE_P(, TlvnTrafficEvent, ::testing::ValuesIn(event_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace traffic_test
