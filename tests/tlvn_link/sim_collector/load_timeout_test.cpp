// Facility loads the simulator leaves unfinished or ends out of order: only
// time gives a load up, and each end closes its own load and no other.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "collector_fixture.hpp"
#include "tlvn_link/sim_collector/facility_definitions.hpp"
#include "tlvn_link/sim_collector/time_bounds.hpp"

namespace tlvn_link::sim_collector::test {
namespace {

class LoadTimeout : public CollectorTest {
protected:
    std::vector<sim_standin::CallRecord> requests() { return server_.calls("SimConnect_RequestFacilityData"); }
    void restart() {
        stop();
        tlvn_link::state::testing::reset();
        server_.clear_calls();
        forget_loads();
        start_connected();
    }
    static std::string given_up(const std::string& icao, std::uint32_t request_id) {
        return "Facility load of " + icao + " for request id " + std::to_string(request_id) +
               " heard nothing for 10 s; given up\r\n";
    }
    static std::string unmatched_end(std::uint32_t request_id) {
        return "Facility data end for request id " + std::to_string(request_id) +
               " matches no load in flight; dropped\r\n";
    }
    static std::string status() { return *state::FACILITIES_STATUS()->lock(); }
};

// A load that hears nothing is given up once the bound has passed, not
// before: one record, the failure reported, a traffic load's queue goes on.
// What comes for it afterwards is dropped.
TEST_F(LoadTimeout, ALoadThatHearsNothingIsGivenUpByTimeAlone) {
    for (const bool is_traffic : {false, true}) {
        SCOPED_TRACE(is_traffic ? "traffic" : "full");
        restart();
        const auto lost = load_unanswered("ZZTS", is_traffic);
        if (is_traffic) {
            // Queued behind the load in flight; its end waits for the test.
            server_.hold_facility_end(1);
            load_traffic("ZZMN");
        }
        advance_clock(FACILITY_LOAD_TIMEOUT - std::chrono::nanoseconds(1));
        ASSERT_TRUE(settle());
        EXPECT_EQ(count(log_text(), given_up("ZZTS", lost)), 0u) << "given up before the bound";
        EXPECT_FALSE(state::FACILITIES_DATA_READY.test());
        EXPECT_EQ(requests().size(), 1u);

        advance_clock(std::chrono::nanoseconds(1));
        ASSERT_TRUE(wait_for([&] { return count(log_text(), given_up("ZZTS", lost)) == 1; })) << log_text();
        ASSERT_TRUE(wait_for([] { return state::FACILITIES_DATA_READY.test(); }));
        EXPECT_EQ(status(), "FacilitiesDataFailed");
        if (is_traffic) {
            ASSERT_TRUE(wait_for([&] { return requests().size() == 2; }));
            EXPECT_EQ(std::get<std::uint32_t>(requests()[1].args.at(0)), TRAFFIC_FACILITY_DEFINITION_ID);
            EXPECT_EQ(std::get<std::string>(requests()[1].args.at(2)), "ZZMN");
            server_.release_held();
            ASSERT_TRUE(wait_for([this] { return traffic().size() == 1; }));
            expect_whole_traffic(traffic()[0], "ZZMN");
            EXPECT_FALSE(state::TRAFFIC_REQUEST_IN_FLIGHT.test());
        }

        server_.queue_message(facility_data(Runway, runway_block(1), lost));
        server_.queue_message(facility_end(lost));
        ASSERT_TRUE(wait_for([&] { return count(log_text(), unmatched_end(lost)) == 1; })) << log_text();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(airports().empty());
        EXPECT_EQ(traffic().size(), is_traffic ? 1u : 0u);
        EXPECT_EQ(count(log_text(), given_up("ZZTS", lost)), 1u);
        EXPECT_FALSE(finished_.load());
    }
}

// Each record restarts the count: a load whose records keep coming within
// the bound is never given up, however long it takes in all.
TEST_F(LoadTimeout, RecordsKeepALoadAliveHoweverLongItTakes) {
    start_connected();
    const auto load = load_airport_unanswered("ZZXX");
    for (std::int32_t runway = 1; runway <= 4; ++runway) {
        advance_clock(FACILITY_LOAD_TIMEOUT - std::chrono::milliseconds(1));
        server_.queue_message(facility_data(Runway, runway_block(runway), load));
        ASSERT_TRUE(settle());
    }
    server_.queue_message(facility_end(load));
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; })) << log_text();
    EXPECT_EQ(airports()[0].runways.size(), 4u);
    EXPECT_EQ(count(log_text(), "given up"), 0u) << log_text();
    EXPECT_EQ(status(), "FacilitiesDataReady");
}

// Time that passes while a record waits in the simulator's queue is not
// silence: the record is taken before the load's age is looked at.
TEST_F(LoadTimeout, ARecordWaitingInTheQueueIsNotTakenForSilence) {
    start_connected();
    const auto load = load_airport_unanswered("ZZXX");
    at_idle([&] {
        server_.queue_message(facility_data(Runway, runway_block(1), load));
        advance_clock(FACILITY_LOAD_TIMEOUT + std::chrono::seconds(1));
    });
    ASSERT_TRUE(wait_for([this] { return clock_ticks_.load() > 0; }));
    ASSERT_TRUE(settle());
    server_.queue_message(facility_end(load));
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; })) << log_text();
    EXPECT_EQ(airports()[0].runways.size(), 1u);
    EXPECT_EQ(count(log_text(), "given up"), 0u) << log_text();
}

// A record and an end for a request that is not in flight, while another
// load is, are dropped, the end with its log record; the load in flight
// keeps collecting and is written whole when its own end comes.
TEST_F(LoadTimeout, AStrayEndLeavesTheLoadInFlightToItsOwnEnd) {
    start_connected();
    const auto load = load_airport_unanswered("ZZXX");
    const std::uint32_t stray = load + 100;
    server_.queue_message(facility_data(Airport, airport_block("ZZXX", "ZZ"), load));
    server_.queue_message(facility_data(Runway, runway_block(1), load));
    server_.queue_message(facility_data(Runway, runway_block(7), stray));
    server_.queue_message(facility_end(stray));
    // Taken: dropped, or (wrongly) taken for the end of the load in flight.
    ASSERT_TRUE(wait_for([&] { return count(log_text(), unmatched_end(stray)) == 1 || !airports().empty(); }));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(airports().empty()) << "written before its own end";
    EXPECT_FALSE(state::FACILITIES_DATA_READY.test());

    server_.queue_message(facility_data(Runway, runway_block(2), load));
    server_.queue_message(facility_end(load));
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1; })) << log_text();
    ASSERT_TRUE(settle());
    ASSERT_EQ(airports().size(), 1u);
    ASSERT_TRUE(airports()[0].airport.has_value());
    EXPECT_EQ(airports()[0].airport->icao, "ZZXX");
    EXPECT_EQ(airports()[0].runways.size(), 2u);
    const auto written = airports();
    std::vector<std::int32_t> numbers;
    for (const auto& runway : written[0].runways) numbers.push_back(runway.primary_number);
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(status(), "FacilitiesDataReady");
    EXPECT_EQ(count(log_text(), unmatched_end(stray)), 1u) << log_text();
    EXPECT_EQ(count(log_text(), "[WARN ]"), 1u) << log_text();
}

// The earlier load's end held back until the later load has ended: each
// end writes its own load, whole and of its own kind.
TEST_F(LoadTimeout, EndsOutOfRequestOrderEachCloseTheirOwnLoad) {
    for (const bool first_is_traffic : {false, true}) {
        SCOPED_TRACE(first_is_traffic ? "traffic first" : "full first");
        restart();
        server_.hold_facility_end(1);
        first_is_traffic ? load_traffic("ZZTS") : load_airport("ZZTS");
        ASSERT_TRUE(wait_for([&] { return requests().size() == 1; }));
        first_is_traffic ? load_airport("ZZMN") : load_traffic("ZZMN");
        ASSERT_TRUE(wait_for([this] { return airports().size() + traffic().size() == 1; }));
        ASSERT_TRUE(settle());
        EXPECT_EQ(airports().size() + traffic().size(), 1u) << "the held load ended with the later one";

        server_.release_held();
        ASSERT_TRUE(wait_for([this] { return airports().size() == 1 && traffic().size() == 1; })) << log_text();
        ASSERT_TRUE(settle());
        EXPECT_EQ(airports()[0], fixture_airport(first_is_traffic ? "ZZMN" : "ZZTS"));
        expect_whole_traffic(traffic()[0], first_is_traffic ? "ZZTS" : "ZZMN");
        EXPECT_EQ(status(), "FacilitiesDataReady");
        EXPECT_FALSE(state::TRAFFIC_REQUEST_IN_FLIGHT.test());
        EXPECT_EQ(count(log_text(), "[WARN ]"), 0u) << log_text();
    }
}

}  // namespace
}  // namespace tlvn_link::sim_collector::test
