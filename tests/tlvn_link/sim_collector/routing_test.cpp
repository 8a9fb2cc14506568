// Record routing: streams of facility blocks queued on the stand-in, taken
// through the binding and routed into the collected airport.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collector_fixture.hpp"
#include "flightwire_sdk/simconnect/base.hpp"
#include "tlvn_link/sim_collector/facility_routing.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"

namespace tlvn_link::sim_collector::test {
namespace {

namespace sc = flightwire_sdk::simconnect;
using sim_types::PavementState;

// Routes records through route_facility_record over its own connection and its own FacilityRouting
// rather than the collector loop, so each test can look at the routing state and the collector
// directly.
class Routing : public CollectorTest {
protected:
    void SetUp() override {
        CollectorTest::SetUp();
        // The fixture's own connection; SetUp fails the test if it cannot open.
        auto opened = sc::SimConnect::open("routing test");
        ASSERT_TRUE(opened.has_value());
        connection_.emplace(std::move(opened).value());
    }
    // The connection is closed before the base fixture tears down the rest.
    void TearDown() override {
        connection_.reset();
        CollectorTest::TearDown();
    }

    // Queues the blocks and an end message, then routes everything up to the
    // end. False when a record did not read.
    bool route(const std::vector<Bytes>& blocks) {
        for (const auto& block : blocks) server_.queue_message(block);
        server_.queue_message(facility_end());
        // Real time on the steady clock, apart from the collector's own clock that other tests
        // advance.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < deadline) {
            auto next = connection_->get_next_dispatch(sim_types::dispatch_kinds());
            // A failed or empty dispatch means nothing was waiting; the loop just polls again.
            if (!next || !next->has_value()) continue;
            // The end message closes the stream, so true means every block before it read.
            if (std::holds_alternative<sc::notification::FacilityDataEnd>(**next)) return true;
            // Only data objects are routed; any other message is passed over.
            if (const auto* object = std::get_if<sc::DataObject>(&**next))
                if (!route_facility_record(routing_, *object)) return false;
        }
        ADD_FAILURE() << "no end message";
        return false;
    }

    // The collected airport lives inside the routing state, so resetting routing_ empties it as
    // well.
    sim_types::JSONCollector& collected() { return routing_.collector; }

    std::optional<sc::SimConnect> connection_;
    FacilityRouting routing_;
};

// A pavement block needs a runway to fill; with none it writes one record, adds no runway, and
// leaves pavement_state at PrimaryBlastPad.
TEST_F(Routing, PavementBeforeAnyRunwayIsDroppedWithOneRecord) {
    ASSERT_TRUE(route({facility_data(Pavement, pavement_block(10, 20, 1))}));
    EXPECT_TRUE(collected().runways.empty());
    EXPECT_EQ(collected().pavement_state, PavementState::PrimaryBlastPad);
    EXPECT_EQ(count(log_text(), "Recieved a Pavement structure but no runway has been pushed"), 1u);
}

// Each runway is followed by six pavement blocks that fill its groups in order: primary and
// secondary blastpad, then threshold, then overrun, with pavement_block(100*runway+group, 5,
// group) giving the length, the width and the enable value.
TEST_F(Routing, SixPavementBlocksFillTheirRunwaysGroupsInOrder) {
    std::vector<Bytes> stream;
    for (int runway = 0; runway < 2; ++runway) {
        stream.push_back(facility_data(Runway, runway_block(runway + 1)));
        for (int group = 0; group < 6; ++group)
            stream.push_back(facility_data(Pavement, pavement_block(float(100 * runway + group), 5, group)));
    }
    // A 13th block fills the first group of the last runway again.
    stream.push_back(facility_data(Pavement, pavement_block(999, 9, 9)));
    ASSERT_TRUE(route(stream));
    ASSERT_EQ(collected().runways.size(), 2u);
    const auto& first = collected().runways[0];
    const auto& second = collected().runways[1];
    // For the first runway, group g was given length g and enable g, so each pair should read (g,
    // g).
    const std::vector<std::pair<float, std::int32_t>> first_groups{
        {first.primary_blastpad_length, first.primary_blastpad_enable},
        {first.secondary_blastpad_length, first.secondary_blastpad_enable},
        {first.primary_threshold_length, first.primary_threshold_enable},
        {first.secondary_threshold_length, first.secondary_threshold_enable},
        {first.primary_overrun_length, first.primary_overrun_enable},
        {first.secondary_overrun_length, first.secondary_overrun_enable}};
    for (int group = 0; group < 6; ++group)
        EXPECT_EQ(first_groups[std::size_t(group)], (std::pair<float, std::int32_t>{float(group), group})) << group;
    // The second runway's sixth group came from pavement_block(100*1+5, ...), hence 105.
    EXPECT_EQ(second.secondary_overrun_length, 105.0f);
    EXPECT_EQ(second.primary_blastpad_length, 999.0f);
    EXPECT_EQ(second.primary_blastpad_width, 9.0f);
    // The thirteenth block wrapped round to the primary blastpad, so the state now points at the
    // group after it.
    EXPECT_EQ(collected().pavement_state, PavementState::SecondaryBlastPad);
}

// Legs before any transition go to the departure's own list; after an enroute or runway transition
// they go to that transition. The routing ends on Departure and Runway.
TEST_F(Routing, DepartureKeepsItsOwnLegsAndEachTransitionsLegs) {
    ASSERT_TRUE(route(
        {facility_data(Departure, procedure_block("D1")), facility_data(ApproachLeg, leg_block("A1")),
         facility_data(ApproachLeg, leg_block("A2")), facility_data(EnrouteTransition, enroute_transition_block("E1")),
         facility_data(ApproachLeg, leg_block("E1L")), facility_data(RunwayTransition, runway_transition_block(9)),
         facility_data(ApproachLeg, leg_block("R1L"))}));
    ASSERT_EQ(collected().sids.size(), 1u);
    const auto& sid = collected().sids[0];
    EXPECT_EQ(sid.name, "D1");
    ASSERT_EQ(sid.approach_legs.size(), 2u);
    EXPECT_EQ(sid.approach_legs[1].fix_icao, "A2");
    ASSERT_EQ(sid.enroute_transitions.size(), 1u);
    ASSERT_EQ(sid.enroute_transitions[0].legs.size(), 1u);
    EXPECT_EQ(sid.enroute_transitions[0].legs[0].fix_icao, "E1L");
    ASSERT_EQ(sid.runway_transitions.size(), 1u);
    ASSERT_EQ(sid.runway_transitions[0].legs.size(), 1u);
    EXPECT_EQ(sid.runway_transitions[0].legs[0].fix_icao, "R1L");
    EXPECT_EQ(routing_.procedure_kind, ProcedureKind::Departure);
    EXPECT_EQ(routing_.transition_kind, TransitionKind::Runway);
}

// Leg "T1L" is kept under T1; the empty-fix ApproachLeg is not, but the empty-fix final leg is.
TEST_F(Routing, ApproachTakesTransitionLegsFinalAndMissedLegs) {
    ASSERT_TRUE(route(
        {facility_data(Approach, approach_block(9)), facility_data(ApproachTransition, approach_transition_block("T1")),
         facility_data(ApproachLeg, leg_block("T1L")), facility_data(ApproachLeg, leg_block("")),
         facility_data(FinalApproachLeg, leg_block("")), facility_data(MissedApproachLeg, leg_block("M1"))}));
    ASSERT_EQ(collected().approaches.size(), 1u);
    const auto& approach = collected().approaches[0];
    ASSERT_EQ(approach.approach_transitions.size(), 1u);
    // A leg without a fix is not kept; a final leg is kept whatever its fix.
    ASSERT_EQ(approach.approach_transitions[0].legs.size(), 1u);
    EXPECT_EQ(approach.approach_transitions[0].legs[0].fix_icao, "T1L");
    ASSERT_EQ(approach.final_legs.size(), 1u);
    EXPECT_EQ(approach.final_legs[0].fix_icao, "");
    ASSERT_EQ(approach.missed_legs.size(), 1u);
}

// The runway transition comes after an approach, so it and leg X1 are dropped without a record; T2
// and its leg then go to the approach again.
TEST_F(Routing, RunwayTransitionAfterAnApproachIsDroppedWithTheLegsAfterIt) {
    ASSERT_TRUE(
        route({facility_data(Arrival, procedure_block("S1")), facility_data(Approach, approach_block(9)),
               facility_data(ApproachTransition, approach_transition_block("T1")),
               facility_data(RunwayTransition, runway_transition_block(9)), facility_data(ApproachLeg, leg_block("X1")),
               facility_data(ApproachTransition, approach_transition_block("T2")),
               facility_data(ApproachLeg, leg_block("T2L"))}));
    const auto& approach = collected().approaches.at(0);
    ASSERT_EQ(approach.approach_transitions.size(), 2u);
    EXPECT_TRUE(approach.approach_transitions[0].legs.empty());
    ASSERT_EQ(approach.approach_transitions[1].legs.size(), 1u);
    EXPECT_TRUE(collected().stars.at(0).runway_transitions.empty());
    EXPECT_TRUE(collected().stars.at(0).approach_legs.empty());
    // A drop the routing state calls for writes nothing.
    EXPECT_EQ(count(log_text(), " dropped: "), 0u);
}

// Both cases run Approach, then a departure or arrival: the final and missed legs after it are
// dropped, and the procedure kind stays with the later procedure.
TEST_F(Routing, FinalAndMissedLegsAfterADepartureOrArrivalAreDropped) {
    struct Case {
        FacilityType procedure;
        ProcedureKind kind;
    };
    for (const Case& c : {Case{Departure, ProcedureKind::Departure}, Case{Arrival, ProcedureKind::Arrival}}) {
        SCOPED_TRACE(c.procedure);
        // A fresh routing state and an empty collector for each case.
        routing_ = {};
        ASSERT_TRUE(route(
            {facility_data(Approach, approach_block(9)), facility_data(c.procedure, procedure_block("P1")),
             facility_data(FinalApproachLeg, leg_block("F1")), facility_data(MissedApproachLeg, leg_block("M1"))}));
        ASSERT_EQ(collected().approaches.size(), 1u);
        EXPECT_TRUE(collected().approaches[0].final_legs.empty());
        EXPECT_TRUE(collected().approaches[0].missed_legs.empty());
        // The sid is cast to ProcedureFields so that both arms of the conditional have one type to
        // bind the reference to.
        const auto& procedure = c.procedure == Departure
                                    ? static_cast<const sim_types::ProcedureFields&>(collected().sids.at(0))
                                    : collected().stars.at(0);
        EXPECT_TRUE(procedure.approach_legs.empty());
        EXPECT_EQ(routing_.procedure_kind, c.kind);
    }
    EXPECT_EQ(count(log_text(), " dropped: "), 0u);
}

// The kind moves to Enroute even though that transition and its leg X1 are dropped, while the
// departure stays untouched.
TEST_F(Routing, EnrouteTransitionAfterAnApproachIsDroppedWithItsLegs) {
    ASSERT_TRUE(route({facility_data(Departure, procedure_block("D1")), facility_data(Approach, approach_block(9)),
                       facility_data(ApproachTransition, approach_transition_block("T1")),
                       facility_data(EnrouteTransition, enroute_transition_block("E1")),
                       facility_data(ApproachLeg, leg_block("X1"))}));
    const auto& sid = collected().sids.at(0);
    EXPECT_TRUE(sid.enroute_transitions.empty());
    EXPECT_TRUE(sid.approach_legs.empty());
    ASSERT_EQ(collected().approaches.at(0).approach_transitions.size(), 1u);
    EXPECT_TRUE(collected().approaches[0].approach_transitions[0].legs.empty());
    EXPECT_EQ(routing_.procedure_kind, ProcedureKind::Approach);
    EXPECT_EQ(routing_.transition_kind, TransitionKind::Enroute);
    EXPECT_EQ(count(log_text(), " dropped: "), 0u);
}

// Approach transitions join the last approach, here runway 27, whatever procedure has come since;
// the following leg still goes to the departure, and the transition kind stays Header.
TEST_F(Routing, ApproachTransitionAfterADepartureJoinsTheLastApproach) {
    ASSERT_TRUE(route({facility_data(Approach, approach_block(9)), facility_data(Approach, approach_block(27)),
                       facility_data(Departure, procedure_block("D1")),
                       facility_data(ApproachTransition, approach_transition_block("T1")),
                       facility_data(ApproachLeg, leg_block("L1"))}));
    ASSERT_EQ(collected().approaches.size(), 2u);
    EXPECT_TRUE(collected().approaches[0].approach_transitions.empty());
    const auto& last = collected().approaches[1];
    EXPECT_EQ(last.runway_number, 27);
    ASSERT_EQ(last.approach_transitions.size(), 1u);
    EXPECT_EQ(last.approach_transitions[0].name, "T1");
    // The departure is still the last procedure: the leg is its own.
    EXPECT_TRUE(last.approach_transitions[0].legs.empty());
    ASSERT_EQ(collected().sids.at(0).approach_legs.size(), 1u);
    EXPECT_EQ(collected().sids[0].approach_legs[0].fix_icao, "L1");
    EXPECT_EQ(routing_.procedure_kind, ProcedureKind::Departure);
    EXPECT_EQ(routing_.transition_kind, TransitionKind::Header);
}

// The second header replaces the first, but runways collected before it are kept.
TEST_F(Routing, TheSecondAirportHeaderReplacesTheFirst) {
    ASSERT_TRUE(route({facility_data(Airport, airport_block("ZZAA", "K6")), facility_data(Runway, runway_block(1)),
                       facility_data(Airport, airport_block("ZZBB", "K7"))}));
    ASSERT_TRUE(collected().airport.has_value());
    EXPECT_EQ(collected().airport->icao, "ZZBB");
    EXPECT_EQ(collected().runways.size(), 1u);
}

// A given region is kept; with none, "EGLL" gives its first two letters, while "K1", an empty icao
// and the escaped-byte icao all get "ZZ". The icao itself is never changed.
TEST_F(Routing, RegionFallsBackToTheIcaoPrefixOrZZ) {
    struct Case {
        const char* icao;
        const char* region;
        const char* expected;
    };
    for (const Case& c : {Case{"EGLL", "K6", "K6"}, Case{"EGLL", "", "EG"}, Case{"K1", "", "ZZ"}, Case{"", "", "ZZ"},
                          Case{"\xC3\xA9LL", "", "ZZ"}}) {
        routing_ = {};
        ASSERT_TRUE(route({facility_data(Airport, airport_block(c.icao, c.region))}));
        ASSERT_TRUE(collected().airport.has_value());
        EXPECT_EQ(collected().airport->region, std::optional<std::string>(c.expected)) << c.icao;
        EXPECT_EQ(collected().airport->icao, c.icao);
    }
}

// An approach transition, its leg and a final leg with no approach are each dropped with a record;
// the departure that follows is kept, then cleared when the collector is emptied.
TEST_F(Routing, ChildrenWithoutTheirParentAreDroppedWithARecord) {
    ASSERT_TRUE(route({facility_data(ApproachTransition, approach_transition_block("T1")),
                       facility_data(ApproachLeg, leg_block("L1")), facility_data(FinalApproachLeg, leg_block("F1")),
                       facility_data(Departure, procedure_block("D1"))}));
    EXPECT_TRUE(collected().approaches.empty());
    // The routing state outlives a load; the next load's lists start empty.
    collected() = {};
    // The routing state still says Departure, but the emptied collector has no sids, so the runway
    // transition and its leg are dropped too.
    ASSERT_TRUE(route(
        {facility_data(RunwayTransition, runway_transition_block(9)), facility_data(ApproachLeg, leg_block("R1L"))}));
    EXPECT_EQ(collected(), sim_types::JSONCollector{});
    const auto log = log_text();
    for (const char* kind : {"ApproachTransitionData", "FinalApproachLegData", "RunwayTransitionData"})
        EXPECT_EQ(count(log, std::string("Facility record ") + kind + " dropped: the list it belongs to is empty"), 1u)
            << kind;
    // Two leg records: L1 from the first stream and R1L from the second.
    EXPECT_EQ(count(log, "Facility record ApproachLegData dropped: the list it belongs to is empty"), 2u) << log;
}

TEST_F(Routing, AnUnknownKindIsDroppedWithARecord) {
    // The binding names only known kinds; this payload comes from elsewhere.
    const sc::DataObject object{"TaxiwaySignData", nullptr, 0};
    EXPECT_TRUE(route_facility_record(routing_, object));
    EXPECT_EQ(count(log_text(), "Unable to determine the facility.type_name: TaxiwaySignData"), 1u);
    EXPECT_EQ(collected(), sim_types::JSONCollector{});
}

TEST_F(Routing, ABlockThatDoesNotReadStopsTheRouting) {
    // The ten-byte runway block does not read, so route returns false after the first runway has
    // gone through.
    EXPECT_FALSE(route({facility_data(Runway, runway_block(1)), facility_data(Runway, Bytes(10, 0))}));
    EXPECT_EQ(count(log_text(),
                    "Notification(DataObject) Unable to try into RunwayData DataObject { type_name: "
                    "\"RunwayData\""),
              1u)
        << log_text();
}

// A whole fixture airport through the loop: the collector holds what the
// fixture lists, the region fallback aside.
TEST_F(CollectorTest, AFixtureAirportArrivesWhole) {
    start_connected();
    load_airport("ZZTS");
    // The load's end is announced after its writer returns.
    ASSERT_TRUE(wait_for([this] { return airports().size() == 1 && state::FACILITIES_DATA_READY.test(); }));
    const auto expected = fixture_airport("ZZTS");
    ASSERT_TRUE(expected);
    // The fixture airport is compared whole with what the loop wrote.
    EXPECT_EQ(airports()[0], *expected);
    EXPECT_EQ(*state::FACILITIES_STATUS()->lock(), "FacilitiesDataReady");
    EXPECT_TRUE(state::FACILITIES_DATA_READY.test());

    // The collector was emptied: an unknown airport's answer holds nothing.
    load_airport("ZZXX");
    ASSERT_TRUE(wait_for([this] { return airports().size() == 2; }));
    EXPECT_EQ(airports()[1], sim_types::JSONCollector{});
}

}  // namespace
}  // namespace tlvn_link::sim_collector::test
