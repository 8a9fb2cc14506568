// The two facility definitions and the facility request step: texts, ids,
// once per connection, request ids, the traffic queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../sim-standin/facilities/definition_texts.hpp"
#include "collector_fixture.hpp"
#include "manager/facility_definitions.hpp"
#include "sim_standin/facilities.hpp"

namespace tlvn_link::manager::sim_collector::test {
namespace {

namespace protocol = simconnect_standin::protocol;

std::uint32_t u32_arg(const sim_standin::CallRecord& call, std::size_t i) {
    return std::get<std::uint32_t>(call.args.at(i));
}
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
    EXPECT_EQ(full, facility_test::definition_texts(true));
    EXPECT_EQ(traffic, facility_test::definition_texts(false));
    for (const auto* texts : {&full, &traffic}) {
        sim_standin::FacilityDefinition definition;
        for (const auto& text : *texts) EXPECT_TRUE(definition.add(text)) << text;
    }
}

TEST(FacilityRequestIds, CountUpAndWrapPastTheLastValue) {
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> cases{
        {1, 2}, {2, 3}, {4294967293u, 4294967294u}, {4294967294u, 0}, {0, 1}};
    for (const auto& [id, next] : cases) EXPECT_EQ(next_facility_request_id(id), next) << id;
}

using FacilityRequests = CollectorTest;

TEST_F(FacilityRequests, FirstFullRequestAddsTheDefinitionOnceAndCountsRequestIds) {
    start_connected();
    load_airport("ZZTS");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
    load_airport("ZZMN");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 2; }));

    const auto adds = server_.calls("SimConnect_AddToFacilityDefinition");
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
        EXPECT_EQ(text_arg(requests[i], 3), "");
    }
    EXPECT_EQ(text_arg(requests[0], 2), "ZZTS");
    EXPECT_EQ(text_arg(requests[1], 2), "ZZMN");
    EXPECT_FALSE(state::FACILITY_REQUEST_PENDING.test());
    EXPECT_EQ(request_id_, 3u);
}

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
    EXPECT_EQ(loads[1].runways.size(), 2u);
    // No pavement blocks in the traffic definition: the groups stay 0.
    EXPECT_EQ(loads[1].runways[0].primary_blastpad_length, 0.0f);
    EXPECT_TRUE(airports().empty());
    // The flag clears just after the second load is handed over.
    EXPECT_TRUE(wait_for([] { return !state::TRAFFIC_REQUEST_IN_FLIGHT.test(); }));
    EXPECT_FALSE(state::FACILITY_REQUEST_PENDING.test());
}

TEST_F(FacilityRequests, WhileTrafficIsInFlightAPendingRequestTakesTheFullPath) {
    // The answer of the first traffic request never ends.
    server_.fail_call("SimConnect_RequestFacilityData", 1, 0);
    start_connected();
    load_traffic("ZZMN");
    ASSERT_TRUE(wait_for([] { return state::TRAFFIC_REQUEST_IN_FLIGHT.test(); }));
    load_traffic("ZZTS");
    // The flag is read when the answer ends, so the full answer counts as a
    // traffic load; it frees the queue, and ZZTS follows.
    ASSERT_TRUE(wait_for([this] { return traffic().size() == 2; }));
    const auto requests = server_.calls("SimConnect_RequestFacilityData");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(u32_arg(requests[1], 0), AIRPORT_FACILITY_DEFINITION_ID);
    EXPECT_EQ(text_arg(requests[1], 2), "");
    EXPECT_EQ(u32_arg(requests[2], 0), TRAFFIC_FACILITY_DEFINITION_ID);
    EXPECT_EQ(text_arg(requests[2], 2), "ZZTS");
    EXPECT_FALSE(traffic()[0].airport.has_value());
    EXPECT_EQ(traffic()[1].airport->icao, "ZZTS");
    EXPECT_TRUE(state::TRAFFIC_AIRPORT_QUEUE()->lock()->empty());
}

TEST_F(FacilityRequests, AnIcaoCodeWithAZeroCharacterIsNotSent) {
    start_connected();
    load_airport(std::string("ZZ\0TS", 5));
    ASSERT_TRUE(wait_for([] { return !state::FACILITY_REQUEST_PENDING.test(); }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(server_.calls("SimConnect_RequestFacilityData").empty());
    EXPECT_TRUE(server_.calls("SimConnect_AddToFacilityDefinition").empty());
    EXPECT_EQ(count(log_text(), "Facility request dropped, the ICAO code holds a zero character: \"ZZ\\0TS\""), 1u)
        << log_text();
    EXPECT_EQ(request_id_, 1u);
    // The loop goes on and serves the next request.
    load_airport("ZZMN");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; }));
}

}  // namespace
}  // namespace tlvn_link::manager::sim_collector::test
