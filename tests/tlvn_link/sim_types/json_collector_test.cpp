/*
 * Checks reading and writing of the airport collector and of its traffic form. json::read takes
 * either an object keyed by field name or an array of eleven values in a fixed order. A failed
 * read carries a description. json::write emits the object with its keys in a set order and
 * appends pavment_state. The JSONCollectorAI tests build the traffic form with from_collector from
 * a read collector. They check that it keeps the header, less its two taxi counts, and six of the
 * lists. Several tests share the ZZTS.json fixture that fixture() reads.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"
#include "tlvn_link/sim_types/pavement_state.hpp"

namespace tlvn_link::sim_types {
namespace {

// Reads the whole fixture file into one string, opened under the directory the build supplies as
// TLVN_AIRPORTS_DIR.
std::string fixture() {
    std::ifstream in(std::string(TLVN_AIRPORTS_DIR) + "/ZZTS.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A complete header with every field present, used alone as the airport value or as the first
// value of the array form; its num_taxi_paths of 30 is checked after a read.
const std::string airport =
    R"({"latitude":1.0,"longitude":2.0,"altitude":3.0,"num_runways":1,"num_starts":0,"num_taxi_points":12,)"
    R"("num_taxi_paths":30,"name64":"Test","icao":"ZZZZ","region":null,"magvar":0.5})";

// "airport" plus every list, each empty, except the keys left out.
std::string object_without(const std::string& left_out) {
    std::string text = "{";
    // With "airport" left out, the text goes straight on to a list key, which is why the comma
    // below is decided by size.
    if (left_out != "airport") text += R"("airport":)" + airport;
    for (const char* key : {"runways", "gates", "approaches", "sids", "stars", "taxi_paths", "taxi_names",
                            "frequencies", "taxi_points", "starts"}) {
        // key converts to std::string for this comparison, so contents are compared; an empty
        // left_out matches no key, so object_without("") gives the full object.
        if (key == left_out) continue;
        // A text of only "{" means nothing has been written yet, so no comma goes first: with
        // "airport" left out, "runways" opens the object without one.
        if (text.size() > 1) text += ",";
        text.append("\"").append(key).append("\":[]");
    }
    return text + "}";
}

// One rejected input: name labels the generated test, and description is the exact error text
// expected, not just any error.
struct ErrorCase {
    const char* name;
    std::string text;
    std::string description;
};

class CollectorErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(CollectorErrorTest, Fails) {
    auto result = json::read<JSONCollector>(GetParam().text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description, GetParam().description);
}

// The duplicate case fails on the second runways key rather than on the missing airport, so
// duplicates are caught while reading, before required fields are checked. The array form needs
// all eleven values, so both ten values and zero values are rejected by length.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollectorErrorTest,
    testing::Values(ErrorCase{"empty_object", "{}", "missing field `airport`"},
                    ErrorCase{"no_starts", object_without("starts"), "missing field `starts`"},
                    ErrorCase{"null_airport", R"({"airport":null})",
                              "invalid type: null, expected struct FacilityData"},
                    ErrorCase{"duplicate", R"({"runways":[],"runways":[]})", "duplicate field `runways`"},
                    ErrorCase{"ten_values", "[" + airport + ",[],[],[],[],[],[],[],[],[]]",
                              "invalid length 10, expected struct JSONCollector with 11 elements"},
                    ErrorCase{"empty_array", "[]", "invalid length 0, expected struct JSONCollector with 11 elements"},
                    ErrorCase{"number", "42", "invalid type: integer `42`, expected struct JSONCollector"},
                    ErrorCase{"string", R"("x")", "invalid type: string \"x\", expected struct JSONCollector"}),
    [](const auto& info) { return std::string(info.param.name); });

// In the array form the gates list is the third value, right after runways, although the written
// object puts gates after stars; the gate number 7 shows the value landed there.
TEST(JSONCollectorTest, ThirdArrayValueIsGates) {
    const std::string gate =
        R"({"gate_type":1,"name":2,"suffix":0,"number":7,"orientation":0,"heading":0.0,"radius":0.0,"bias_x":0.0,"bias_z":0.0})";
    auto c = json::read<JSONCollector>("[" + airport + ",[],[" + gate + "],[],[],[],[],[],[],[],[]]");
    ASSERT_TRUE(c) << c.error().message();
    ASSERT_EQ(c->gates.size(), 1u);
    EXPECT_EQ(c->gates[0].number, 7);
}

TEST(JSONCollectorTest, PavementStateAndUnknownKeysSkipped) {
    std::string text = object_without("");
    // Inserted right after the opening brace, with a trailing comma joining the rest. On reading,
    // pavment_state is skipped like the nested unknown extra key. pavement_state therefore comes
    // out as PrimaryBlastPad rather than PrimaryOverrun.
    text.insert(1, R"("pavment_state":"PrimaryOverrun","extra":[{"a":[1,{}]}],)");
    auto c = json::read<JSONCollector>(text);
    ASSERT_TRUE(c) << c.error().message();
    EXPECT_EQ(c->pavement_state, PavementState::PrimaryBlastPad);
    // A header value read intact shows the skipped keys did not disturb the fields around them.
    EXPECT_EQ(c->airport->num_taxi_paths, 30);
}

// A default collector writes a null airport and empty lists. This key order, with gates after
// stars and pavment_state last, differs from the order the array form takes.
TEST(JSONCollectorTest, WritesDumpKeyOrder) {
    JSONCollector c;
    c.pavement_state = PavementState::SecondaryThreshold;
    EXPECT_EQ(json::write(c),
              R"({"airport":null,"runways":[],"approaches":[],"sids":[],"stars":[],"gates":[],"taxi_paths":[],)"
              R"("taxi_names":[],"frequencies":[],"taxi_points":[],"starts":[],"pavment_state":"SecondaryThreshold"})");
}

// The fixture must survive a read, a write and a second read. Comparing as nlohmann::json values
// checks every value but ignores key order, since that type keeps object keys sorted.
TEST(JSONCollectorTest, FixtureRoundTrip) {
    const std::string text = fixture();
    auto c = json::read<JSONCollector>(text);
    ASSERT_TRUE(c) << c.error().message();
    EXPECT_EQ(c->runways.size(), 2u);
    EXPECT_EQ(c->taxi_points.size(), 5u);
    const std::string written = json::write(*c);
    auto original = nlohmann::json::parse(text);
    // Writing adds this key, holding the PrimaryBlastPad the collector has after the read.
    original["pavment_state"] = "PrimaryBlastPad";
    EXPECT_EQ(nlohmann::json::parse(written), original);
    auto again = json::read<JSONCollector>(written);
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(*again, *c);
}

// advance steps through the six states and wraps from SecondaryOverrun back to PrimaryBlastPad;
// seven steps from PrimaryBlastPad cover one full cycle plus one.
TEST(PavementStateTest, AdvanceCycles) {
    PavementState s = PavementState::PrimaryBlastPad;
    const PavementState expected[] = {PavementState::SecondaryBlastPad,  PavementState::PrimaryThreshold,
                                      PavementState::SecondaryThreshold, PavementState::PrimaryOverrun,
                                      PavementState::SecondaryOverrun,   PavementState::PrimaryBlastPad,
                                      PavementState::SecondaryBlastPad};
    for (PavementState next : expected) {
        s = advance(s);
        EXPECT_EQ(s, next);
    }
}

// A collector without a header gives a traffic form without one; gates are filled too but have no
// place in the traffic form.
TEST(JSONCollectorAITest, FromCollectorWithoutHeader) {
    JSONCollector c;
    c.runways.resize(2);
    c.starts.resize(3);
    c.gates.resize(4);
    auto ai = JSONCollectorAI::from_collector(std::move(c));
    EXPECT_FALSE(ai.airport);
    EXPECT_EQ(ai.runways.size(), 2u);
    EXPECT_EQ(ai.starts.size(), 3u);
}

TEST(JSONCollectorAITest, FromFixtureDropsTaxiCounts) {
    auto c = json::read<JSONCollector>(fixture());
    ASSERT_TRUE(c) << c.error().message();
    // Copied before the move, since from_collector consumes the collector and the original values
    // are needed for comparison.
    const JSONCollector copy = *c;
    auto ai = JSONCollectorAI::from_collector(std::move(*c));
    ASSERT_TRUE(ai.airport);
    const FacilityData& a = *copy.airport;
    // The traffic header must equal the source header field by field with num_taxi_points and
    // num_taxi_paths dropped.
    EXPECT_EQ(*ai.airport, (AIFacilityData{a.latitude, a.longitude, a.altitude, a.num_runways, a.num_starts, a.name64,
                                           a.icao, a.region, a.magvar}));
    EXPECT_EQ(ai.runways, copy.runways);
    EXPECT_EQ(ai.approaches, copy.approaches);
    EXPECT_EQ(ai.sids, copy.sids);
    EXPECT_EQ(ai.stars, copy.stars);
    EXPECT_EQ(ai.frequencies, copy.frequencies);
    EXPECT_EQ(ai.starts, copy.starts);
    const std::string dump = json::write(ai);
    // rfind from position 0 can only match at the start, so this checks that the dump opens with
    // the airport object.
    EXPECT_EQ(dump.rfind(R"({"airport":{"latitude":)", 0), 0u);
    auto back = json::read<JSONCollectorAI>(dump);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, ai);
}

// An absent region must stay absent and write as null, and each other header value must come out
// unchanged and in its order.
TEST(JSONCollectorAITest, AbsentRegionStaysAbsentAndEveryOtherHeaderValueIsKept) {
    JSONCollector c;
    c.airport = FacilityData{};
    c.airport->latitude = 1.25;
    c.airport->longitude = 2.5;
    c.airport->altitude = 3.75;
    c.airport->num_runways = 4;
    c.airport->num_starts = 5;
    c.airport->num_taxi_points = 6;
    c.airport->num_taxi_paths = 7;
    c.airport->name64 = "Eight Field";
    c.airport->icao = "ZZNR";
    c.airport->region = std::nullopt;
    c.airport->magvar = 9.5f;
    const auto ai = JSONCollectorAI::from_collector(std::move(c));
    ASSERT_TRUE(ai.airport);
    EXPECT_FALSE(ai.airport->region.has_value());
    EXPECT_EQ(json::write(*ai.airport),
              R"({"latitude":1.25,"longitude":2.5,"altitude":3.75,"num_runways":4,"num_starts":5,)"
              R"("name64":"Eight Field","icao":"ZZNR","region":null,"magvar":9.5})");
}

// The traffic dump: its keys in their order, each list the collector's
// list whole, the header without its two taxi counts.
nlohmann::ordered_json expected_traffic_dump(const nlohmann::ordered_json& collected) {
    // at() requires each key to be present; erasing the two counts leaves the other header keys in
    // fixture order.
    nlohmann::ordered_json airport = collected.at("airport");
    airport.erase("num_taxi_points");
    airport.erase("num_taxi_paths");
    nlohmann::ordered_json dump;
    dump["airport"] = airport;
    // ordered_json keeps insertion order, so this loop fixes the expected key order of the dump.
    for (const char* key : {"runways", "approaches", "sids", "stars", "frequencies", "starts"}) {
        dump[key] = collected.at(key);
    }
    return dump;
}

TEST(JSONCollectorAITest, TrafficDumpKeepsKeyOrderAndEveryListInItsPlace) {
    const auto collected = nlohmann::ordered_json::parse(fixture());
    auto c = json::read<JSONCollector>(fixture());
    ASSERT_TRUE(c) << c.error().message();
    const auto written = nlohmann::ordered_json::parse(json::write(JSONCollectorAI::from_collector(std::move(*c))));
    const auto expected = expected_traffic_dump(collected);
    // Comparing the dumped text of ordered_json values, not the values, makes key order part of
    // the check.
    EXPECT_EQ(written.dump(), expected.dump());
}

TEST(JSONCollectorAITest, ArrayFormTakesTheListsInDeclarationOrder) {
    const auto expected = expected_traffic_dump(nlohmann::ordered_json::parse(fixture()));
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    // The seven values of the expected object, taken in order, form the array that the reader
    // takes by position.
    for (const auto& item : expected.items()) values.push_back(item.value());
    auto ai = json::read<JSONCollectorAI>(values.dump());
    ASSERT_TRUE(ai) << ai.error().message();
    EXPECT_EQ(nlohmann::ordered_json::parse(json::write(*ai)).dump(), expected.dump());
}

// The traffic struct reports its own name and its count of seven, and its header type is the one
// that rejects null.
TEST(JSONCollectorAITest, ErrorsNameTheTrafficStruct) {
    auto empty = json::read<JSONCollectorAI>("[]");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().description, "invalid length 0, expected struct JSONCollectorAI with 7 elements");
    auto null_airport = json::read<JSONCollectorAI>(R"({"airport":null})");
    ASSERT_FALSE(null_airport);
    EXPECT_EQ(null_airport.error().description, "invalid type: null, expected struct AIFacilityData");
}

}  // namespace
}  // namespace tlvn_link::sim_types
