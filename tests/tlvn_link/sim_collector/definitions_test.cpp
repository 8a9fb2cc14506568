// The two facility definitions and the facility request step: texts, ids,
// once per connection, request ids, the traffic queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "collector_fixture.hpp"
#include "sim_standin/facilities.hpp"
#include "tlvn_link/sim_collector/facility_definitions.hpp"
#include "tlvn_link/sim_collector/time_bounds.hpp"
#include "tlvn_test/facility_definition_files.hpp"

namespace tlvn_link::sim_collector::test {
namespace {

namespace protocol = simconnect_standin::protocol;
namespace sc = flightwire_sdk::simconnect;

// Uses at() and std::get, so a call with too few arguments or with a non-integer at index i throws
// and fails the test instead of reading a wrong value.
std::uint32_t u32_arg(const sim_standin::CallRecord& call, std::size_t i) {
    return std::get<std::uint32_t>(call.args.at(i));
}
// Same as u32_arg for text arguments: a wrong index or a non-string argument throws rather than
// passing silently.
std::string text_arg(const sim_standin::CallRecord& call, std::size_t i) {
    return std::get<std::string>(call.args.at(i));
}

TEST(FacilityDefinitionTexts, CountsEndsAndTheStandInsReading) {
    const auto& full = airport_facility_definition_texts();
    const auto& traffic = traffic_facility_definition_texts();
    EXPECT_EQ(full.size(), 287u);
    EXPECT_EQ(traffic.size(), 228u);
    for (const auto* texts : {&full, &traffic}) {
        EXPECT_EQ(texts->front(), "OPEN AIRPORT");
        EXPECT_EQ(texts->back(), "CLOSE AIRPORT");
    }
    // The helper's flag picks the list: true gives the full airport texts, false the traffic
    // texts.
    EXPECT_EQ(full, tlvn_test::facility_definition_texts(true));
    EXPECT_EQ(traffic, tlvn_test::facility_definition_texts(false));
    for (const auto* texts : {&full, &traffic}) {
        // A fresh definition for each list, so the traffic texts start from their own OPEN AIRPORT
        // and not inside the full list's state.
        sim_standin::FacilityDefinition definition;
        for (const auto& text : *texts) EXPECT_TRUE(definition.add(text)) << text;
    }
}

class DefinitionCalls : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        auto opened = sc::SimConnect::open("definitions test");
        ASSERT_TRUE(opened.has_value());
        connection_.emplace(std::move(opened).value());
    }
    void TearDown() override {
        // The connection is dropped before the base teardown runs, the reverse of the setup order.
        connection_.reset();
        CollectorTest::TearDown();
    }
    std::optional<sc::SimConnect> connection_;
};

// For each definition, the calls are cleared first so only that add's calls are counted. Each
// AddToFacilityDefinition call must carry the case's id as argument 0 and the expected text at the
// same position as argument 1. The message prints i + 1, so the first text reads as text 1.
TEST_F(DefinitionCalls, EachDefinitionPassesItsTextsInOrderUnderItsId) {
    struct Case {
        // A plain function pointer, so both add functions share the one table.
        sc::Result<void> (*add)(sc::SimConnect&);
        std::uint32_t id;
        bool full;
        std::size_t count;
    };
    for (const Case& c : {Case{&add_airport_facility_definition, 444, true, 287},
                          Case{&add_traffic_facility_definition, 333, false, 228}}) {
        SCOPED_TRACE(c.id);
        const auto expected = tlvn_test::facility_definition_texts(c.full);
        ASSERT_EQ(expected.size(), c.count);
        server_.clear_calls();
        ASSERT_TRUE(c.add(*connection_));
        const auto adds = server_.calls("SimConnect_AddToFacilityDefinition");
        ASSERT_EQ(adds.size(), expected.size());
        for (std::size_t i = 0; i < adds.size(); ++i) {
            EXPECT_EQ(u32_arg(adds[i], 0), c.id) << i;
            EXPECT_EQ(text_arg(adds[i], 1), expected[i]) << "text " << i + 1;
        }
    }
}

// Worked values: 1 goes to 2, and 4294967293 goes to 4294967294. 4294967294 goes to 0, not to
// 4294967295, so the highest uint32 value is never handed out. 0 then goes to 1.
TEST(FacilityRequestIds, CountUpAndWrapPastTheLastValue) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases{
        {1, 2}, {2, 3}, {4294967293u, 4294967294u}, {4294967294u, 0}, {0, 1}};
    for (const auto& [id, next] : cases) EXPECT_EQ(next_facility_request_id(id), next) << id;
}

using FacilityRequests = CollectorTest;

// Two full loads on one connection. The definition texts go out only with the first, so the total
// stays at one list of 287. The request ids count from request_id_: 1 and 2, leaving it at 3.
TEST_F(FacilityRequests, FirstFullRequestAddsTheDefinitionOnceAndCountsRequestIds) {
    start_connected();
    load_airport("ZZTS");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
    load_airport("ZZMN");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 2; }));

    const auto adds = server_.calls("SimConnect_AddToFacilityDefinition");
    // 287 and not 574: the second load must not add the definition again.
    ASSERT_EQ(adds.size(), 287u);
    std::vector<std::string> texts;
    for (const auto& call : adds) {
        EXPECT_EQ(u32_arg(call, 0), AIRPORT_FACILITY_DEFINITION_ID);
        texts.push_back(text_arg(call, 1));
    }
    EXPECT_EQ(texts, airport_facility_definition_texts());

    const auto requests = server_.calls("SimConnect_RequestFacilityData");
    ASSERT_EQ(requests.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(u32_arg(requests[i], 0), AIRPORT_FACILITY_DEFINITION_ID);
        EXPECT_EQ(u32_arg(requests[i], 1), i + 1);
        // Argument 3 is empty for every full request, and argument 2 holds the code.
        EXPECT_EQ(text_arg(requests[i], 3), "");
    }
    EXPECT_EQ(text_arg(requests[0], 2), "ZZTS");
    EXPECT_EQ(text_arg(requests[1], 2), "ZZMN");
    EXPECT_FALSE(state::FACILITY_REQUEST_PENDING.test());
    EXPECT_EQ(request_id_, 3u);
}

// request_id_ is set before start() because the loop thread takes it by reference when it starts.
// The first request uses 4294967294, and the wrap gives the second request 0.
TEST_F(FacilityRequests, RequestIdWrapsToZero) {
    request_id_ = 4294967294u;
    start_connected();
    load_airport("ZZXX");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
    load_airport("ZZXX");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 2; }));
    const auto requests = server_.calls("SimConnect_RequestFacilityData");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(u32_arg(requests[0], 1), 4294967294u);
    EXPECT_EQ(u32_arg(requests[1], 1), 0u);
}

// Both codes are queued on the loop thread between two passes: ZZTS pushed directly, ZZMN through
// load_traffic. So the first pass sees a queue of ZZTS then ZZMN. ZZMN, the last pushed, goes out
// first, and ZZTS goes out only after it, each under the traffic definition.
TEST_F(FacilityRequests, TrafficQueueServesTheNewestFirstOneAtATime) {
    start_connected();
    // Both queued before a pass sees them.
    at_idle([this] {
        state::TRAFFIC_AIRPORT_QUEUE()->lock()->push_back("ZZTS");
        load_traffic("ZZMN");
    });
    ASSERT_TRUE(wait_for([this] { return traffic().size() == 2; }));

    const auto adds = server_.calls("SimConnect_AddToFacilityDefinition");
    ASSERT_EQ(adds.size(), 228u);
    for (const auto& call : adds) EXPECT_EQ(u32_arg(call, 0), TRAFFIC_FACILITY_DEFINITION_ID);
    const auto requests = server_.calls("SimConnect_RequestFacilityData");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(text_arg(requests[0], 2), "ZZMN");
    EXPECT_EQ(text_arg(requests[1], 2), "ZZTS");
    for (const auto& call : requests) EXPECT_EQ(u32_arg(call, 0), TRAFFIC_FACILITY_DEFINITION_ID);

    const auto loads = traffic();
    ASSERT_TRUE(loads[0].airport && loads[1].airport);
    EXPECT_EQ(loads[0].airport->icao, "ZZMN");
    EXPECT_EQ(loads[1].airport->icao, "ZZTS");
    // Two runways come from the ZZTS fixture. The traffic definition has no pavement texts, so the
    // blast pad length keeps its default of 0.
    EXPECT_EQ(loads[1].runways.size(), 2u);
    // No pavement blocks in the traffic definition: the groups stay 0.
    EXPECT_EQ(loads[1].runways[0].primary_blastpad_length, 0.0f);
    EXPECT_TRUE(airports().empty());
    // The flag clears just after the second load is handed over.
    EXPECT_TRUE(wait_for([] { return !state::TRAFFIC_REQUEST_IN_FLIGHT.test(); }));
    EXPECT_FALSE(state::FACILITY_REQUEST_PENDING.test());
}

// A traffic code queued behind a load in flight waits for its end; the
// pending flag does not make a full request that nobody asked for.
TEST_F(FacilityRequests, WhileTrafficIsInFlightAQueuedCodeWaits) {
    // The answer of the first traffic request never ends.
    server_.fail_call("SimConnect_RequestFacilityData", 1, 0);
    start_connected();
    load_traffic("ZZMN");
    ASSERT_TRUE(wait_for([] { return state::TRAFFIC_REQUEST_IN_FLIGHT.test(); }));
    load_traffic("ZZTS");
    // The pending flag clears without a second request going out. settle then waits two more
    // passes to show that no later pass sends ZZTS either.
    ASSERT_TRUE(wait_for([] { return !state::FACILITY_REQUEST_PENDING.test(); }));
    ASSERT_TRUE(settle());
    const auto requests = server_.calls("SimConnect_RequestFacilityData");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(text_arg(requests[0], 2), "ZZMN");
    // The code queued behind the load in flight is still waiting.
    EXPECT_EQ(*state::TRAFFIC_AIRPORT_QUEUE()->lock(), std::vector<std::string>{"ZZTS"});
    EXPECT_TRUE(airports().empty());
    EXPECT_TRUE(traffic().empty());
}

// Requests handed over before one pass sees them: each load is written as
// the kind that was asked for, whatever came after it.
struct HandOver {
    // Printed with each failed expectation so the failing case can be told apart.
    const char* name;
    // In hand-over order; true marks a traffic load.
    std::vector<std::pair<bool, std::string>> requests;       // traffic?, code
    // The expected RequestFacilityData calls in order, as definition id and code.
    std::vector<std::pair<std::uint32_t, std::string>> sent;  // definition, code
    std::vector<std::string> airports;
    std::vector<std::string> traffic;
};

// Each case stops the loop before resetting the hand-off state, because the loop thread reads that
// state. It also clears the recorded calls and captured loads, so no case sees another's traffic.
// In the first two cases the traffic request goes out before the full one whatever the hand-over
// order. In the third, load_airport writes one slot, so the second code replaces the first and
// only ZZMN is sent.
TEST_F(FacilityRequests, RequestsHandedOverTogetherAreEachServedAsTheirKind) {
    const HandOver cases[] = {
        {"traffic then full", {{true, "ZZTS"}, {false, "ZZMN"}}, {{333, "ZZTS"}, {444, "ZZMN"}}, {"ZZMN"}, {"ZZTS"}},
        {"full then traffic", {{false, "ZZMN"}, {true, "ZZTS"}}, {{333, "ZZTS"}, {444, "ZZMN"}}, {"ZZMN"}, {"ZZTS"}},
        {"two full requests collapse to the newest", {{false, "ZZTS"}, {false, "ZZMN"}}, {{444, "ZZMN"}}, {"ZZMN"}, {}},
    };
    for (const HandOver& c : cases) {
        stop();
        tlvn_link::state::testing::reset();
        server_.clear_calls();
        forget_loads();
        start_connected();
        at_idle([this, &c] {
            for (const auto& [is_traffic, code] : c.requests) is_traffic ? load_traffic(code) : load_airport(code);
        });
        ASSERT_TRUE(wait_for([this, &c] {
            return airports().size() == c.airports.size() && traffic().size() == c.traffic.size();
        })) << c.name;
        ASSERT_TRUE(settle());
        std::vector<std::pair<std::uint32_t, std::string>> sent;
        for (const auto& call : server_.calls("SimConnect_RequestFacilityData"))
            sent.emplace_back(u32_arg(call, 0), text_arg(call, 2));
        EXPECT_EQ(sent, c.sent) << c.name;
        std::vector<std::string> airport_codes, traffic_codes;
        for (const auto& a : airports()) airport_codes.push_back(a.airport ? a.airport->icao : "none");
        for (const auto& t : traffic()) traffic_codes.push_back(t.airport ? t.airport->icao : "none");
        EXPECT_EQ(airport_codes, c.airports) << c.name;
        EXPECT_EQ(traffic_codes, c.traffic) << c.name;
        EXPECT_FALSE(state::TRAFFIC_REQUEST_IN_FLIGHT.test()) << c.name;
        EXPECT_FALSE(state::FACILITY_REQUEST_PENDING.test()) << c.name;
        // After every case the shared status must read ready, whichever kind ended last.
        EXPECT_EQ(*state::FACILITIES_STATUS()->lock(), "FacilitiesDataReady") << c.name;
    }
}

// The end of a load with the program's writers, whose per-user folder is
// one of the test's own.
class FacilityLoadEnd : public testing::Test {
protected:
    void SetUp() override {
        // The earlier value is saved so TearDown can restore it.
        if (const char* previous = std::getenv("USERPROFILE")) previous_profile_ = previous;
        ::setenv("USERPROFILE", profile_.path().c_str(), 1);
    }
    void TearDown() override {
        if (previous_profile_)
            ::setenv("USERPROFILE", previous_profile_->c_str(), 1);
        else
            ::unsetenv("USERPROFILE");
    }

    // The real writers, wrapped by the tests below so each call can be counted.
    const AirportWriters program_writers_ = default_airport_writers();

private:
    tlvn_harness::TempFolder profile_{"facility_load_end_"};
    std::optional<std::string> previous_profile_;
};

// A header whose code the writers refuse as a file name writes nothing, so
// the load ends with the failure status, not the ready one.
TEST_F(FacilityLoadEnd, ARefusedIcaoEndsWithTheFailureStatus) {
    // A valid code, and a load with no airport header at all, end ready. A code with a parent step
    // or a slash is refused by the writers, and those end as failed.
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases{
        {"ZZTS", "FacilitiesDataReady"},
        {std::nullopt, "FacilitiesDataReady"},
        {"../ZZTS", "FacilitiesDataFailed"},
        {"ZZ/TS", "FacilitiesDataFailed"},
    };
    for (const bool traffic : {false, true}) {
        for (const auto& [icao, status] : cases) {
            tlvn_link::state::testing::reset();
            FacilityRouting routing;
            if (icao) {
                routing.collector.airport.emplace();
                routing.collector.airport->icao = *icao;
            }
            sim_collector::FacilityRequests requests;
            // In-flight entry with request id 7, the same id passed to end_facility_load, so the
            // end matches this load.
            requests.in_flight.push_back({7, traffic, icao.value_or(""), std::move(routing)});
            int written = 0;
            // A call to the writer of the other kind adds 100. written == 1 therefore proves
            // exactly one call, and to the writer of the requested kind.
            const AirportWriters writers{[&](const sim_types::JSONCollector& c) {
                                             written += traffic ? 100 : 1;
                                             return program_writers_.airport(c);
                                         },
                                         [&](const sim_types::JSONCollectorAI& c) {
                                             written += traffic ? 1 : 100;
                                             return program_writers_.traffic(c);
                                         }};
            end_facility_load(requests, 7, writers);
            const std::string name = icao.value_or("no header") + (traffic ? " traffic" : " full");
            EXPECT_EQ(written, 1) << name;
            EXPECT_EQ(*state::FACILITIES_STATUS()->lock(), status) << name;
            EXPECT_TRUE(state::FACILITIES_DATA_READY.test()) << name;
            // The matched load is removed whether or not its file was written.
            EXPECT_TRUE(requests.in_flight.empty()) << name;
        }
    }
}

// The writers tell whether they wrote the file; a load whose file was not
// written, for whatever reason, ends with the failure status.
TEST_F(FacilityLoadEnd, TheWritersAnswerDecidesTheStatus) {
    // Stub writers that write nothing and only return the case's answer. The status follows that
    // answer alone, and the data-ready flag is raised in both cases.
    const std::vector<std::pair<bool, std::string>> cases{
        {true, "FacilitiesDataReady"},
        {false, "FacilitiesDataFailed"},
    };
    for (const bool traffic : {false, true}) {
        for (const auto& [wrote, status] : cases) {
            tlvn_link::state::testing::reset();
            FacilityRouting routing;
            routing.collector.airport.emplace();
            routing.collector.airport->icao = "ZZTS";
            sim_collector::FacilityRequests requests;
            requests.in_flight.push_back({7, traffic, "ZZTS", std::move(routing)});
            const AirportWriters writers{[&](const sim_types::JSONCollector&) { return wrote; },
                                         [&](const sim_types::JSONCollectorAI&) { return wrote; }};
            end_facility_load(requests, 7, writers);
            const std::string name = std::string(wrote ? "written" : "not written") + (traffic ? " traffic" : " full");
            EXPECT_EQ(*state::FACILITIES_STATUS()->lock(), status) << name;
            EXPECT_TRUE(state::FACILITIES_DATA_READY.test()) << name;
        }
    }
}

// The answer to the first request never ends. Each later load is written as
// the kind asked for under its own request id, with only its own records;
// their ends leave the load without one in flight, and only time gives it
// up, with one record.
TEST_F(FacilityRequests, AfterAnEndThatNeverCameEachLoadIsItsOwnKindWithItsOwnRecords) {
    // Request id 1 gets records but no end. The later loads use ids 2, 3 and 4, and each must be
    // written from its own records only.
    server_.withhold_facility_end(1);
    start_connected();
    load_airport("ZZTS");
    ASSERT_TRUE(wait_for([this] { return server_.calls("SimConnect_RequestFacilityData").size() == 1; }));
    load_airport("ZZMN");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
    load_traffic("ZZTS");
    ASSERT_TRUE(wait_for([this] { return traffic().size() == 1; }));
    load_airport("ZZTS");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 2; }));
    ASSERT_TRUE(settle());

    EXPECT_EQ(airports()[0], fixture_airport("ZZMN"));
    EXPECT_EQ(airports()[1], fixture_airport("ZZTS"));
    ASSERT_EQ(traffic().size(), 1u);
    expect_whole_traffic(traffic()[0], "ZZTS");
    // No warning yet: the hook clock moves only through advance_clock, so the stuck load cannot
    // time out on its own.
    EXPECT_EQ(count(log_text(), "[WARN ]"), 0u) << log_text();
    EXPECT_FALSE(state::TRAFFIC_REQUEST_IN_FLIGHT.test());

    // Moving the hook clock by the whole timeout lets the loop give up request 1.
    advance_clock(FACILITY_LOAD_TIMEOUT);
    const std::string given_up = "Facility load of ZZTS for request id 1 heard nothing for 10 s; given up\r\n";
    // Exactly one line for request 1, so giving up happens once and not again on later passes.
    ASSERT_TRUE(wait_for([&] { return count(log_text(), given_up) == 1; })) << log_text();
    EXPECT_EQ(count(log_text(), "[WARN ]"), 1u) << log_text();
    EXPECT_EQ(airports().size(), 2u);
}

// A traffic load without an end holds the queue while a full load comes and
// goes; once it is given up, the code queued behind it goes out and is
// written as traffic.
TEST_F(FacilityRequests, AGivenUpTrafficLoadLetsTheQueuedCodeGoOut) {
    // Traffic ZZMN takes request id 1 and never ends. ZZTS waits in the queue while the full ZZMN
    // load goes out as request 2 and is written.
    server_.withhold_facility_end(1);
    start_connected();
    load_traffic("ZZMN");
    ASSERT_TRUE(wait_for([] { return state::TRAFFIC_REQUEST_IN_FLIGHT.test(); }));
    load_traffic("ZZTS");
    load_airport("ZZMN");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(airports()[0], fixture_airport("ZZMN"));
    EXPECT_TRUE(traffic().empty());
    EXPECT_EQ(server_.calls("SimConnect_RequestFacilityData").size(), 2u);
    // The stuck traffic load still holds the flag, which is why ZZTS has not gone out.
    EXPECT_TRUE(state::TRAFFIC_REQUEST_IN_FLIGHT.test());

    // After the timeout, the loop gives up request 1 and sends ZZTS, which is then written as a
    // traffic load.
    advance_clock(FACILITY_LOAD_TIMEOUT);
    ASSERT_TRUE(wait_for([this] { return traffic().size() == 1; }));
    ASSERT_TRUE(settle());
    expect_whole_traffic(traffic()[0], "ZZTS");
    EXPECT_EQ(count(log_text(), "Facility load of ZZMN for request id 1 heard nothing for 10 s; given up\r\n"), 1u)
        << log_text();
    EXPECT_FALSE(state::TRAFFIC_REQUEST_IN_FLIGHT.test());
    EXPECT_TRUE(state::TRAFFIC_AIRPORT_QUEUE()->lock()->empty());
}

// Records and an end that answer no request in flight are dropped: the
// records unread, the end with one record; nothing is written or announced.
TEST_F(FacilityRequests, AnAnswerForNoLoadInFlightIsDropped) {
    // Request id 9 was never sent, so nothing is in flight under it. The Start record, whose three
    // zero bytes are not a full block, is dropped unread. Only the end is logged, once.
    start_connected();
    server_.queue_message(facility_data(Start, Bytes(3, 0), 9));
    server_.queue_message(facility_end(9));
    ASSERT_TRUE(wait_for([this] { return count(log_text(), "matches no load in flight") == 1; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(count(log_text(), "Facility data end for request id 9 matches no load in flight; dropped\r\n"), 1u);
    // The loop is still running after the stray messages.
    EXPECT_FALSE(finished_.load());
    EXPECT_TRUE(airports().empty());
    EXPECT_FALSE(state::FACILITIES_DATA_READY.test());
}

TEST_F(FacilityRequests, AnIcaoCodeWithAZeroCharacterIsNotSent) {
    start_connected();
    // The length argument keeps the embedded zero. A plain literal would stop at it and give "ZZ".
    load_airport(std::string("ZZ\0TS", 5));
    ASSERT_TRUE(wait_for([] { return !state::FACILITY_REQUEST_PENDING.test(); }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server_.calls("SimConnect_RequestFacilityData").empty());
    EXPECT_TRUE(server_.calls("SimConnect_AddToFacilityDefinition").empty());
    // The log shows the zero escaped as \0 inside the quoted code.
    EXPECT_EQ(count(log_text(), "Facility request dropped, the ICAO code holds a zero character: \"ZZ\\0TS\""), 1u)
        << log_text();
    // Nothing was sent, so no request id was used up.
    EXPECT_EQ(request_id_, 1u);
    // Its load ends at once, as a failure reported like a finished load.
    EXPECT_EQ(*state::FACILITIES_STATUS()->lock(), "FacilitiesDataFailed");
    EXPECT_TRUE(state::FACILITIES_DATA_READY.test());
    // The loop goes on and serves the next request.
    load_airport("ZZMN");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
}

}  // namespace
}  // namespace tlvn_link::sim_collector::test
