// The collector loop: connecting, the user aircraft, the simulator's quit,
// dispatch errors and the ends of the thread.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ai_requests.hpp"
#include "collector_fixture.hpp"
#include "flightwire_sdk/simconnect/base.hpp"
#include "watching_relay.hpp"

namespace tlvn_link::sim_collector::test {
namespace {

namespace sc = flightwire_sdk::simconnect;

using Loop = CollectorTest;

TEST_F(Loop, WithoutASimulatorOneRecordAndTheSlotsAllTheSame) {
    server_.stop();
    // With the server stopped, this open fails the same way the collector's will, so the expected
    // log text is built from the real error rather than written out.
    const auto expected = sc::SimConnect::open("Talverin");
    ASSERT_FALSE(expected);
    start();
    ASSERT_TRUE(wait_for([this] { return finished_.load(); }));
    EXPECT_EQ(count(log_text(), "[WARN ]"), 1u) << log_text();
    EXPECT_EQ(
        count(log_text(), "SimCollector: unable to connect to client: " + sc::debug_text(expected.error()) + "\r\n"),
        1u)
        << log_text();
    EXPECT_FALSE(state::SIM_CONNECTED.test());
    // Compared with AI_REQUEST_SLOT_COUNT value-initialized slots: a failed connect leaves every
    // slot as it starts.
    EXPECT_EQ(*state::AI_REQUEST_SLOTS()->lock(), std::vector<state::AiRequestSlot>(AI_REQUEST_SLOT_COUNT));
}

TEST_F(Loop, OpensAsTalverinAndRegistersTheUserAircraft) {
    start_connected();
    const auto opens = server_.calls("SimConnect_Open");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opens[0].args.at(0)), "Talverin");
    const auto request = server_.calls("SimConnect_RequestDataOnSimObject").at(0);
    EXPECT_EQ(std::get<std::uint32_t>(request.args.at(2)), 0u);  // the user's aircraft
}

TEST_F(Loop, ConnectedIsSetBeforeTheUserAircraftIsRegistered) {
    // The relay is built on the server's port and handed to the collector through
    // SIMCONNECT_STANDIN, so the collector connects through it; the test expects seen() to hold
    // true, meaning SIM_CONNECTED was already set when the watched "PLANE LATITUDE" traffic went
    // by, and an empty seen() would mean that traffic never passed.
    WatchingRelay relay(server_.port(), "PLANE LATITUDE", [] { return state::SIM_CONNECTED.test(); });
    ::setenv("SIMCONNECT_STANDIN", relay.address().c_str(), 1);
    start();
    ASSERT_TRUE(wait_for([this] { return server_.calls("SimConnect_RequestDataOnSimObject").size() == 1; }));
    EXPECT_EQ(relay.seen(), std::optional<bool>(true));
    // Stopped here while the relay still exists, since the collector's link runs through it and
    // the relay goes at the end of this scope.
    stop();
}

TEST_F(Loop, UserAircraftBecomesTheOwnselfDataMessage) {
    server_.set_user_value("PLANE LATITUDE", 12.5);
    // A short interval so user aircraft records arrive soon after connecting.
    server_.set_periodic_interval(20ms);
    start_connected();
    std::string text;
    // OWNSELF_DATA starts as "No Data"; the wait ends at the first written message.
    ASSERT_TRUE(wait_for([&] {
        text = *state::OWNSELF_DATA()->lock();
        return text != "No Data";
    }));
    const std::string head = R"({"response":"OwnselfData","payload":)";
    ASSERT_EQ(text.substr(0, head.size()), head);
    ASSERT_EQ(text.back(), '}');
    // The payload is what lies between the head and the final '}', so the substring drops
    // head.size() characters in front and one at the back.
    const auto payload = nlohmann::json::parse(text.substr(head.size(), text.size() - head.size() - 1));
    EXPECT_EQ(payload.at("latitude"), 12.5);
    EXPECT_EQ(payload.at("camera_state"), 2);
}

TEST_F(Loop, QuitIsRecordedAndTheLoopKeepsPolling) {
    start_connected();
    server_.send_quit();
    ASSERT_TRUE(wait_for([] { return state::SIM_QUIT.test(); }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(finished_.load());
    EXPECT_EQ(count(log_text(), "Flight sim quit!"), 1u);
    // Still served after the quit.
    load_airport("ZZMN");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
}

TEST_F(Loop, ADispatchErrorIsLoggedAndTheNextPassComesAtOnce) {
    start_connected();
    std::string log_at_next_idle;
    std::atomic<bool> seen{false};
    // Queued during one idle pass; had the error been followed by a sleep,
    // the next idle pass would come before the quit was taken.
    at_idle([&] {
        server_.queue_message(exception_message(7));
        server_.send_quit();
        // Registered from inside the first hook, so it runs at the idle pass after the one that
        // queued the error and the quit; the log it copies must already hold both records.
        at_idle([&] {
            log_at_next_idle = log_text();
            seen.store(true);
        });
    });
    ASSERT_TRUE(wait_for([&] { return seen.load(); }));
    EXPECT_EQ(count(log_at_next_idle, "SimCollector: error seen from dispatch: SimConnectException(7)"), 1u)
        << log_at_next_idle;
    EXPECT_EQ(count(log_at_next_idle, "Flight sim quit!"), 1u) << log_at_next_idle;
    EXPECT_FALSE(finished_.load());
}

// A simulator gone without its quit message: one warn record with the
// HRESULT, taken as a quit, and the loop ends. A request handed over before
// the loop noticed fails on the broken link and ends the loop the same way,
// not the process.
TEST_F(Loop, ABrokenLinkIsTakenAsAQuitAndEndsTheLoop) {
    // Each case hands something over in the same idle pass that stops the server, so the request
    // meets a link that is already broken.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"nothing handed over", [] {}},
        {"a full airport handed over", [this] { load_airport("ZZTS"); }},
        {"a traffic airport handed over", [this] { load_traffic("ZZTS"); }},
        {"an AI request handed over", [this] { request_ai({1234}); }},
    };
    const std::string record = "SimCollector: link to the simulator broken: HRESULT 0xC000014B\r\n";
    std::size_t ended = 0;
    for (const auto& [name, hand_over] : cases) {
        SCOPED_TRACE(name);
        // Each case starts over: the collector stops, shared state is reset, recorded calls are
        // cleared and the server, stopped by the last case, is started again.
        stop();
        tlvn_link::state::testing::reset();
        server_.clear_calls();
        tlvn_test::start_standin(server_);
        start_connected();
        // hand_over goes in by an init-capture, since a structured binding cannot be named in a
        // capture list before C++20.
        at_idle([&, hand_over = hand_over] {
            server_.stop();
            hand_over();
        });
        ASSERT_TRUE(wait_for([this] { return finished_.load(); }));
        // The log is not cleared between cases, so the expected count grows by one each time: 1
        // after the first case, 4 after the fourth.
        EXPECT_EQ(count(log_text(), record), ++ended) << log_text();
        EXPECT_TRUE(state::SIM_QUIT.test());
    }
    // The broken-link record must be the only warning each case writes.
    EXPECT_EQ(count(log_text(), "[WARN ]"), ended) << log_text();
}

TEST_F(Loop, AUserAircraftRecordThatDoesNotReadEndsTheLoopAndClosesTheConnection) {
    start_connected();
    // A user aircraft record whose 20 zero bytes do not read as aircraft data; the loop ends
    // instead of skipping it.
    server_.queue_message(object_data(333, 300, Bytes(20, 0)));
    ASSERT_TRUE(wait_for([this] { return finished_.load(); }));
    EXPECT_EQ(count(log_text(), "Notification(Object) unable to try into AirplaneData: UserCraftObject {"), 1u)
        << log_text();
    ASSERT_TRUE(wait_for([this] { return server_.open_connections() == 0; }));
    // Requests after the end stay pending.
    load_airport("ZZMN");
    EXPECT_TRUE(state::FACILITY_REQUEST_PENDING.test());
}

TEST_F(Loop, AFacilityBlockThatDoesNotReadEndsTheLoopAndDiscardsTheCollection) {
    start_connected();
    const auto load = load_airport_unanswered("ZZXX");
    server_.queue_message(facility_data(Runway, runway_block(1), load));
    // A three-byte Start block does not read, so the loop ends before the end message and the
    // runway already collected is never written.
    server_.queue_message(facility_data(Start, Bytes(3, 0), load));
    server_.queue_message(facility_end(load));
    ASSERT_TRUE(wait_for([this] { return finished_.load(); }));
    EXPECT_EQ(count(log_text(), "Notification(DataObject) Unable to try into StartData DataObject {"), 1u)
        << log_text();
    ASSERT_TRUE(wait_for([this] { return server_.open_connections() == 0; }));
    EXPECT_TRUE(airports().empty());
}

TEST_F(Loop, AFacilityTypeWithoutAKindIsSkippedAndTheLoadGoesOn) {
    start_connected();
    const auto load = load_airport_unanswered("ZZXX");
    // Type 99 has no kind: its block is skipped, and the runway after it is still collected.
    server_.queue_message(facility_data(99, Bytes(8, 0), load));
    server_.queue_message(facility_data(Runway, runway_block(1), load));
    server_.queue_message(facility_end(load));
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
    EXPECT_EQ(airports()[0].runways.size(), 1u);
    EXPECT_FALSE(finished_.load());
}

}  // namespace
}  // namespace tlvn_link::sim_collector::test
