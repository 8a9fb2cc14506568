/*
 * Tests the conversion of simulator records into output records and the JSON text `json::write`
 * makes of them. Each test builds raw `sim_types` values, converts them with a `from_raw`-style
 * factory or a list builder, and checks either the exact JSON or single fields. The expected texts
 * fix the key order, the metre-to-feet conversions and clamps, the table lookups with their
 * "UNKNOWN" fallbacks, and how NaN is written. Counts are copied from the raw fields and not taken
 * from list lengths. Lists stay in the output even when empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tlvn_link/airport_output/airport.hpp"
#include "tlvn_link/airport_output/approach.hpp"
#include "tlvn_link/airport_output/comm.hpp"
#include "tlvn_link/airport_output/gate.hpp"
#include "tlvn_link/airport_output/output_record.hpp"
#include "tlvn_link/airport_output/procedure.hpp"
#include "tlvn_link/airport_output/procedure_leg.hpp"
#include "tlvn_link/airport_output/runway_end.hpp"
#include "tlvn_link/airport_output/taxi_point.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"
#include "tlvn_link/uuid/uuid.hpp"
#include "traffic_airport.hpp"

namespace tlvn_link::airport_output {
namespace {

// A quiet NaN that the raw fields are set to in order to check how each conversion treats a value
// that is not a number.
constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();

// Gives every pavement field of the two ends its own value, so a primary value that shows up on
// the secondary end, or the reverse, fails a check.
sim_types::RunwayData runway_09L_27R() {
    sim_types::RunwayData r;
    r.latitude = 51.5;
    r.longitude = -1.25;
    r.altitude = 100.0;
    r.heading = 90.0f;
    r.length = 1000.0f;
    r.width = 45.0f;
    r.pattern_altitude = 300.0f;
    r.surface = 4;
    r.primary_number = 9;
    r.primary_designator = 1;
    r.secondary_number = 27;
    r.secondary_designator = 2;
    r.primary_ils_icao = "IABC";
    r.primary_blastpad_length = 60.5f;
    r.primary_blastpad_width = 45.0f;
    r.primary_blastpad_enable = 1;
    r.secondary_blastpad_length = 30.0f;
    r.secondary_blastpad_width = 40.0f;
    r.secondary_blastpad_enable = 2;
    r.primary_threshold_length = 120.0f;
    r.primary_threshold_width = 44.0f;
    r.primary_threshold_enable = 3;
    r.secondary_threshold_length = 0.1f;
    r.secondary_threshold_width = 0.2f;
    r.secondary_threshold_enable = 4;
    r.primary_overrun_length = 90.0f;
    r.primary_overrun_width = 43.0f;
    r.primary_overrun_enable = 5;
    r.secondary_overrun_length = 75.5f;
    r.secondary_overrun_width = 42.0f;
    r.secondary_overrun_enable = 6;
    return r;
}

sim_types::StartData start(int number, int designator, double latitude, double longitude) {
    // The fixed altitude of 999 plays no part in any check; only the position, number and
    // designator are used.
    return sim_types::StartData{latitude, longitude, 999.0, number, designator};
}

TEST(RunwayEnd, PairPrimaryFirstWithItsOwnPavementInMetres) {
    const auto ends = RunwayEnd::pair_from_raw(runway_09L_27R(), {});
    // The expected values show a truncating conversion to feet: 100 m becomes 328, 1000 m becomes
    // 3280 and 45 m (147.6 ft) becomes 147, while 1312 matches 400 m. The pavement fields stay in
    // metres. With no starts given, the start equals the centre and the end is 0.0.
    EXPECT_EQ(json::write(ends[0]),
              R"({"runwayIdentifier":"09L","reverseRunwayIdentifier":"27R","latitudeCenter":51.5,)"
              R"("longitudeCenter":-1.25,"altitudeCenter":328,"magneticBearingDegrees":90.0,"lengthFeet":3280,)"
              R"("widthFeet":147,"fafAltitude":1312,"latitudeStart":51.5,"longitudeStart":-1.25,"latitudeEnd":0.0,)"
              R"("longitudeEnd":0.0,"hasParallel":false,"hasIls":false,"isBacktrack":false,"isPaved":true,)"
              R"("blastpadLength":60.5,"blastpadWidth":45.0,"blastpadEnable":1,"thresholdLength":120.0,)"
              R"("thresholdWidth":44.0,"thresholdEnable":3,"overrunLength":90.0,"overrunWidth":43.0,)"
              R"("overrunEnable":5})");
    // The secondary end swaps the identifiers, adds 180 to the heading, shares the converted
    // altitudes and takes the secondary pavement values.
    const RunwayEnd& secondary = ends[1];
    EXPECT_EQ(secondary.runwayIdentifier, "27R");
    EXPECT_EQ(secondary.reverseRunwayIdentifier, "09L");
    EXPECT_EQ(secondary.magneticBearingDegrees, 270.0f);
    EXPECT_EQ(secondary.altitudeCenter, 328);
    EXPECT_EQ(secondary.fafAltitude, 1312);
    EXPECT_EQ(secondary.blastpadLength, 30.0f);
    EXPECT_EQ(secondary.blastpadWidth, 40.0f);
    EXPECT_EQ(secondary.blastpadEnable, 2);
    EXPECT_EQ(secondary.thresholdLength, 0.1f);
    EXPECT_EQ(secondary.thresholdWidth, 0.2f);
    EXPECT_EQ(secondary.thresholdEnable, 4);
    EXPECT_EQ(secondary.overrunLength, 75.5f);
    EXPECT_EQ(secondary.overrunWidth, 42.0f);
    EXPECT_EQ(secondary.overrunEnable, 6);
}

TEST(RunwayEnd, OppositeHeading) {
    struct Case {
        float heading, opposite;
    };
    // The cases fix the result range as above 0 and up to 360. For example, 180 + 180 stays 360,
    // while 180.5 + 180 = 360.5 wraps to 0.5.
    for (const Case c :
         {Case{180.0f, 360.0f}, Case{180.5f, 0.5f}, Case{0.0f, 180.0f}, Case{270.0f, 90.0f}, Case{90.0f, 270.0f}}) {
        EXPECT_EQ(opposite_heading(c.heading), c.opposite) << c.heading;
    }
    EXPECT_TRUE(std::isnan(opposite_heading(nan_f)));
}

TEST(RunwayEnd, StartIsTheFirstWithThisEndsNumberAndDesignator) {
    const sim_types::RunwayData runway = runway_09L_27R();
    // The primary end is 9 with designator 1, so the first start that matches is the third entry
    // (3.0, 3.5), and the fourth entry, which also matches, is ignored. The secondary end, 27 with
    // designator 2, matches only the second entry.
    const std::vector<sim_types::StartData> starts{start(9, 0, 1.0, 1.5), start(27, 2, 2.0, 2.5), start(9, 1, 3.0, 3.5),
                                                   start(9, 1, 4.0, 4.5)};
    const auto ends = RunwayEnd::pair_from_raw(runway, starts);
    EXPECT_EQ(ends[0].latitudeStart, 3.0);
    EXPECT_EQ(ends[0].longitudeStart, 3.5);
    EXPECT_EQ(ends[1].latitudeStart, 2.0);
    EXPECT_EQ(ends[1].longitudeStart, 2.5);

    // Right number, other designator: no match, the centre is used.
    const auto unmatched = RunwayEnd::pair_from_raw(runway, {start(9, 0, 1.0, 1.5), start(27, 0, 2.0, 2.5)});
    for (const RunwayEnd& end : unmatched) {
        EXPECT_EQ(end.latitudeStart, end.latitudeCenter);
        EXPECT_EQ(end.longitudeStart, end.longitudeCenter);
    }
}

TEST(RunwayEnd, FeetClampAndNaNAndSurface) {
    sim_types::RunwayData runway = runway_09L_27R();
    // 1e10 m in feet overflows int32 and is expected to clamp to 2147483647. A NaN width is
    // expected to become 0.
    runway.length = 1.0e10f;
    runway.width = nan_f;
    runway.primary_ils_icao = "IXYZ";
    struct Case {
        std::int32_t surface;
        bool paved;
    };
    // Surface codes 4, 255 and 0 are expected to count as paved; 1 and -1 are not. The ILS ident
    // is set to something other than empty, yet `hasIls` is expected to be false either way.
    for (const Case c : {Case{4, true}, Case{255, true}, Case{0, true}, Case{1, false}, Case{-1, false}}) {
        runway.surface = c.surface;
        const auto ends = RunwayEnd::pair_from_raw(runway, {});
        for (const RunwayEnd& end : ends) {
            EXPECT_EQ(end.isPaved, c.paved) << c.surface;
            EXPECT_EQ(end.lengthFeet, 2147483647);
            EXPECT_EQ(end.widthFeet, 0);
            EXPECT_FALSE(end.hasIls);
        }
    }
}

TEST(RunwayEnd, ListGivesTwoEndsPerRunwayInOrder) {
    sim_types::RunwayData second = runway_09L_27R();
    second.primary_number = 4;
    second.primary_designator = 0;
    second.secondary_number = 22;
    second.secondary_designator = 5;
    // The ends come out runway by runway, primary then secondary. Designator 0 adds no letter
    // ("04"), and designator 5 gives "22A".
    const auto ends = runway_end_list({runway_09L_27R(), second}, {});
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_EQ(ends[0].runwayIdentifier, "09L");
    EXPECT_EQ(ends[1].runwayIdentifier, "27R");
    EXPECT_EQ(ends[2].runwayIdentifier, "04");
    EXPECT_EQ(ends[3].runwayIdentifier, "22A");
}

TEST(Gate, Conversion) {
    const sim_types::GateData raw{14, 12, 37, 7, 1, 123.5f, 0.1f, -10.25f, 20.5f};
    const Gate gate = Gate::from_raw(raw);
    // The float radius 0.1f is written with all the digits of its value widened to double. The
    // other floats are exact in binary, so they print short.
    EXPECT_EQ(json::write(gate), R"({"gateType":1,"gateName":"A","gateNumber":7,"gateSuffix":"Z",)"
                                 R"("radius":0.10000000149011612,"biasX":-10.25,"biasZ":20.5,"pushback":true,)"
                                 R"("heading":123.5})");
    // Values outside the conversion tables give `gateType` 0 and the name "UNKNOWN". An
    // orientation of 2 is expected to turn pushback off.
    sim_types::GateData other = raw;
    other.gate_type = 16;
    other.name = 38;
    other.orientation = 2;
    const Gate converted = Gate::from_raw(other);
    EXPECT_EQ(converted.gateType, 0u);
    EXPECT_EQ(converted.gateName, "UNKNOWN");
    EXPECT_FALSE(converted.pushback);
}

TEST(Comm, ConversionAndListRule) {
    // The value in Hz is written in MHz with the trailing zeros dropped: 122800000 becomes "122.8"
    // and 118000000 becomes "118". The quotes inside the name are escaped.
    EXPECT_EQ(json::write(Comm::from_raw(sim_types::FrequencyData{3, 122800000, "HEATH \"UNICOM\""})),
              R"({"frequency":7,"frequencyTypeAsString":"UNICOM","commValue":"122.8","commName":"HEATH \"UNICOM\""})");
    // Only raw types 6, 1 and 0 are kept, in their input order; the entries of types 12, 16 and 11
    // are dropped.
    const std::vector<sim_types::FrequencyData> raw{{6, 118000000, "TOWER"}, {12, 120000000, "AWOS"},
                                                    {16, 121000000, "ODD"},  {1, 127150000, "ATIS"},
                                                    {11, 122000000, "FSS"},  {0, 0, "NONE"}};
    const auto comms = comm_list(raw);
    ASSERT_EQ(comms.size(), 3u);
    EXPECT_EQ(comms[0], (Comm{4, "TOWER", "118", "TOWER"}));
    EXPECT_EQ(comms[1], (Comm{1, "ATIS", "127.15", "ATIS"}));
    EXPECT_EQ(comms[2], (Comm{0, "NONE", "0", "NONE"}));
}

// Builds a raw leg whose flag fields are 1, 2, 0 and -1. The expectations below show that only 1
// counts as true.
sim_types::ApproachLegData raw_leg(std::int32_t leg_type, const char* fix) {
    sim_types::ApproachLegData leg;
    leg.leg_type = leg_type;
    leg.fix_icao = fix;
    leg.fix_region = "ZZ";
    leg.fix_type = 87;
    leg.approach_alt_desc = 2;
    leg.altitude1 = 304.8f;
    leg.altitude2 = nan_f;
    leg.speed_limit = 250.0f;
    leg.fix_latitude = 51.0;
    leg.fix_longitude = -1.5;
    leg.is_iaf = 1;
    leg.is_if = 2;
    leg.is_faf = 0;
    leg.is_map = -1;
    return leg;
}

TEST(ProcedureLeg, ConversionAndKeyOrder) {
    const ProcedureLeg leg = ProcedureLeg::from_raw(raw_leg(18, "KEMBO"));
    // 304.8 m is 1000 ft, but 999 is expected, so the conversion truncates a float result that
    // falls just short of 1000. A NaN `alt2` is written as 0, while a NaN `speedLimit` is written
    // as null below.
    EXPECT_EQ(json::write(leg), R"({"legType":"TF","fixICAO":"KEMBO","fixRegion":"ZZ","fixType":"W",)"
                                R"("altDescription":"AT OR ABOVE","alt1":999,"alt2":0,"speedLimit":250.0,)"
                                R"("fixLatitude":51.0,"fixLongitude":-1.5,"isIAF":true,"isIF":false,"isFAF":false,)"
                                R"("isMAP":false})");
    // Leg type 24, fix type 66 and altitude description -1 take the fallback values. Empty strings
    // pass through unchanged.
    sim_types::ApproachLegData other = raw_leg(24, "");
    other.fix_region = "";
    other.speed_limit = nan_f;
    other.fix_type = 66;
    other.approach_alt_desc = -1;
    const std::string text = json::write(ProcedureLeg::from_raw(other));
    EXPECT_NE(text.find(R"("legType":"UNKNOWN","fixICAO":"","fixRegion":"","fixType":"",)"
                        R"("altDescription":"UNKNOWN")"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("speedLimit":null)"), std::string::npos) << text;
}

TEST(Approach, SuffixZeroIsEscapedAndCountsAreCopied) {
    sim_types::ApproachData raw;
    raw.approach_type = 4;
    raw.approach_suffix = 0;
    raw.runway_number = 9;
    raw.runway_designator = 5;
    // The counts deliberately differ from the lists: 5 final legs are claimed but 4 are given, 3
    // transitions are claimed but none are given. The counts are expected to be copied as they
    // stand.
    raw.number_transitions = 3;
    raw.number_final_legs = 5;
    raw.number_missed_legs = -1;
    for (int i = 0; i < 4; ++i) {
        sim_types::FinalApproachLegData leg;
        static_cast<sim_types::LegFields&>(leg) = raw_leg(18, "F");
        raw.final_legs.push_back(leg);
    }
    const Approach approach = Approach::from_raw(raw);
    EXPECT_EQ(approach.numberFinalApproachLegs, 5);
    EXPECT_EQ(approach.finalApproachLegs.size(), 4u);
    EXPECT_EQ(approach.numberTransitions, 3);
    EXPECT_TRUE(approach.approachTransitions.empty());
    const std::string text = json::write(approach);
    EXPECT_TRUE(text.starts_with(R"({"runwayIdentifier":"09","approachType":"ILS","approachSuffix":"\u0000",)"
                                 R"("numberTransitions":3,"numberFinalApproachLegs":5,"numberMissedApproachLegs":-1,)"
                                 R"("approachTransitions":[],"finalApproachLegs":[{"legType":"TF")"))
        << text;
    EXPECT_TRUE(text.ends_with(R"("missedApproachLegs":[]})")) << text;
}

TEST(Approach, TransitionUsesTheApproachTypeTable) {
    // `numberLegs` is unsigned, so 4294967295 is written without wrapping to -1.
    sim_types::ApproachTransitionData raw{"ALFIE", 1, 4294967295u, {raw_leg(15, "ALFIE")}};
    sim_types::ApproachData approach;
    approach.approach_suffix = 88;
    approach.approach_transitions.push_back(raw);
    const Approach converted = Approach::from_raw(approach);
    EXPECT_EQ(converted.approachSuffix, "X");
    ASSERT_EQ(converted.approachTransitions.size(), 1u);
    EXPECT_TRUE(json::write(converted.approachTransitions[0])
                    .starts_with(R"({"name":"ALFIE","approachType":"GPS","numberLegs":4294967295,"legs":[{)"));
    // A transition type outside the approach-type table falls back to "UNKNOWN".
    raw.approach_type = 12;
    EXPECT_EQ(ApproachTransition::from_raw(raw).approachType, "UNKNOWN");
}

TEST(Procedure, CountsAreCopiedNotListLengths) {
    sim_types::SidData sid;
    sid.name = "BRAVO1";
    sid.number_enroute_transitions = 3;
    sid.number_runway_transitions = 1;
    sid.number_approach_legs = 9;
    sid.enroute_transitions = {sim_types::EnrouteTransitionData{"E1", 4294967295u, {}},
                               sim_types::EnrouteTransitionData{"E2", 1, {}}};
    // 7 legs are given against a count of 9, and 2 enroute transitions against 3, so any check
    // that compares a count with a list length would fail.
    for (int i = 0; i < 7; ++i) sid.approach_legs.push_back(raw_leg(7, "X"));
    const Procedure p = Procedure::from_sid(sid);
    EXPECT_EQ(p.numberEnrouteTransitions, 3);
    EXPECT_EQ(p.numberRunwayTransitions, 1);
    EXPECT_EQ(p.numberApproachLegs, 9);
    EXPECT_EQ(p.enrouteTransitions.size(), 2u);
    EXPECT_TRUE(p.runwayTransitions.empty());
    EXPECT_EQ(p.approachLegs.size(), 7u);
    EXPECT_EQ(json::write(p.enrouteTransitions[0]), R"({"name":"E1","numberLegs":4294967295,"legs":[]})");

    sim_types::StarData star;
    // A STAR built from the same shared procedure fields must convert to a value equal to the
    // SID's, so the two factories differ only in the raw type they accept.
    static_cast<sim_types::ProcedureFields&>(star) = sid;
    EXPECT_EQ(Procedure::from_star(star), p);
}

TEST(Procedure, EmptyListsAndRunwayTransitionIdentifiers) {
    sim_types::SidData sid;
    sid.name = "EMPTY";
    sid.number_enroute_transitions = -1;
    // A negative count is copied as is, and every empty list is still written as [].
    EXPECT_EQ(json::write(Procedure::from_sid(sid)),
              R"({"name":"EMPTY","numberEnrouteTransitions":-1,"numberRunwayTransitions":0,)"
              R"("numberApproachLegs":0,"enrouteTransitions":[],"runwayTransitions":[],"approachLegs":[]})");
    struct Case {
        std::int32_t number, designator;
        const char* identifier;
    };
    // Designator 3 gives "C", 0 gives no letter, and 5 and 6 both give no letter for runway
    // transitions. Runway ends gave 5 the letter "A".
    for (const Case c : {Case{1, 3, "01C"}, Case{36, 0, "36"}, Case{22, 5, "22"}, Case{22, 6, "22"}}) {
        const RunwayTransition t =
            RunwayTransition::from_raw(sim_types::RunwayTransitionData{c.number, c.designator, 2, {}});
        EXPECT_EQ(json::write(t),
                  std::string(R"({"runwayIdentifier":")") + c.identifier + R"(","numberLegs":2,"legs":[]})");
    }
}

// The name holds UTF-8 bytes, which the writer is expected to pass through unescaped. A NaN magvar
// is written as null. `num_runways` of 7 does not create any runway entries.
sim_types::FacilityData header(const char* icao, std::optional<std::string> region) {
    sim_types::FacilityData h;
    h.latitude = 51.4375;
    h.longitude = -1.3125;
    h.altitude = 100.0;
    h.num_runways = 7;
    h.name64 = "Heath \xC3\xA9";
    h.icao = icao;
    h.region = std::move(region);
    h.magvar = nan_f;
    return h;
}

TEST(Airport, EmptyListsAreStillWritten) {
    // With no region, `areaCode` is expected as "ZZ". 100 m becomes `elevationFeet` 328.
    EXPECT_EQ(json::write(Airport::from_facility_data(header("ZZTS", std::nullopt))),
              R"({"icaoId":"ZZTS","name":"Heath )"
              "\xC3\xA9"
              R"(","areaCode":"ZZ","hasIfr":false,)"
              R"("latitude":51.4375,"longitude":-1.3125,"elevationFeet":328,"magneticVariation":null,)"
              R"("gates":[],"runways":[],"approaches":[],"sids":[],"stars":[],"comms":[],"rawTaxiPoints":[]})");
}

// The merged network written as the airport file's taxi nodes: ids formatted
// from their bytes as they are written, a target outside the survivors (an
// absorbed node) by its own id, names escaped, the survivors' edge ranges.
TEST(Airport, TaxiNetworkIsWrittenAsTaxiPoints) {
    // The taxi network is filled in place on the converted airport, so the writer reads
    // `rawTaxiPoints` from the airport itself.
    Airport airport = Airport::from_facility_data(header("ZZTS", std::nullopt));
    auto& network = airport.rawTaxiPoints;
    network.ids = {
        uuid::Uuid{0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xf0, 0x0f, 0x10, 0x32, 0x54, 0x76, 0x98, 0xba},
        uuid::Uuid{0xaa, 0xaa, 0xaa, 0xaa, 0xbb, 0xbb, 0x4b, 0xbb, 0x8c, 0xcc, 0xcc, 0xcc, 0xdd, 0xdd, 0xdd, 0xdd},
        uuid::Uuid{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}};
    // Each node's first value indexes `ids`. The last two values act as the first edge and the
    // edge count: (0,1) gives edge 0, and (1,2) gives edges 1 and 2.
    network.nodes = {TaxiNode{2, 4, 7, -12.5, 3.0, false, 0, 1}, TaxiNode{0, 1, 90, 0.5, -0.0, true, 1, 2}};
    // The last value of each edge indexes `ids`, not `nodes`: target 1 is an id that no node has,
    // and it is still written as its own id. The width is written as given, with no conversion.
    network.edges = {TaxiEdge{"", false, 1.5f, 2, 0}, TaxiEdge{"A\"1", true, 32.8084f, 3, 2},
                     TaxiEdge{"B", false, 0.25f, 0, 1}};
    // The ids are written as 32 lowercase hex digits in byte order with no dashes, and -0.0 keeps
    // its sign.
    EXPECT_EQ(json::write(airport),
              R"({"icaoId":"ZZTS","name":"Heath )"
              "\xC3\xA9"
              R"(","areaCode":"ZZ","hasIfr":false,)"
              R"("latitude":51.4375,"longitude":-1.3125,"elevationFeet":328,"magneticVariation":null,)"
              R"("gates":[],"runways":[],"approaches":[],"sids":[],"stars":[],"comms":[],"rawTaxiPoints":[)"
              R"({"guid":"00000000000040008000000000000001","isTerminus":false,"pointType":4,"orientation":7,)"
              R"("biasX":-12.5,"biasZ":3.0,"connections":[{"icao":"","isGate":false,"widthFeet":1.5,"pathType":2,)"
              R"("taxiPointGuid":"0123456789abcdeff00f1032547698ba"}]},)"
              R"({"guid":"0123456789abcdeff00f1032547698ba","isTerminus":true,"pointType":1,"orientation":90,)"
              R"("biasX":0.5,"biasZ":-0.0,"connections":[{"icao":"A\"1","isGate":true,"widthFeet":32.8084,)"
              R"("pathType":3,"taxiPointGuid":"00000000000040008000000000000001"},{"icao":"B","isGate":false,)"
              R"("widthFeet":0.25,"pathType":0,"taxiPointGuid":"aaaaaaaabbbb4bbb8cccccccdddddddd"}]}]})");
}

TEST(TrafficAirport, HeaderAndSharedListsOnly) {
    // 3 m becomes `elevationFeet` 9, from 9.84 truncated. The traffic airport writes no `gates` or
    // `rawTaxiPoints` keys.
    sim_types::AIFacilityData h{1.0, 2.0, 3.0, 1, 0, "T", "EGLL", "EG", 0.5f};
    sim_types::JSONCollectorAI c;
    c.frequencies = {{6, 118500000, "TWR"}};
    EXPECT_EQ(json::write(TrafficAirport::from_collection(h, c)),
              R"({"icaoId":"EGLL","name":"T","areaCode":"EG","hasIfr":false,"latitude":1.0,"longitude":2.0,)"
              R"("elevationFeet":9,"magneticVariation":0.5,"runways":[],"approaches":[],"sids":[],"stars":[],)"
              R"("comms":[{"frequency":4,"frequencyTypeAsString":"TOWER","commValue":"118.5","commName":"TWR"}]})");
}

TEST(TaxiPoint, KeyOrderAndAppending) {
    // The width is 10 m in feet, narrowed to float, and it prints as 32.8084.
    TaxiPoint point{"0123456789abcdef0123456789abcdef",
                    true,
                    2,
                    1,
                    10.5,
                    -0.25,
                    {TaxiConnection{"A1", true, static_cast<float>(10.0 * 3.28084), 3, "fedc"}}};
    // `append_record` adds to the text already in `out` and adds no closing bracket, so the caller
    // assembles the list around it.
    std::string out = "[";
    append_record(out, point);
    EXPECT_EQ(out, R"([{"guid":"0123456789abcdef0123456789abcdef","isTerminus":true,"pointType":2,)"
                   R"("orientation":1,"biasX":10.5,"biasZ":-0.25,"connections":[{"icao":"A1","isGate":true,)"
                   R"("widthFeet":32.8084,"pathType":3,"taxiPointGuid":"fedc"}]})");
}

}  // namespace
}  // namespace tlvn_link::airport_output
