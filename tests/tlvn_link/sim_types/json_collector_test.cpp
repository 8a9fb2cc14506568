#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "sim_types/json_collector.hpp"
#include "sim_types/json_collector_ai.hpp"
#include "sim_types/pavement_state.hpp"

namespace tlvn_link::sim_types {
namespace {

std::string fixture() {
    std::ifstream in(std::string(TLVN_AIRPORTS_DIR) + "/ZZTS.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string airport =
    R"({"latitude":1.0,"longitude":2.0,"altitude":3.0,"num_runways":1,"num_starts":0,"num_taxi_points":12,)"
    R"("num_taxi_paths":30,"name64":"Test","icao":"ZZZZ","region":null,"magvar":0.5})";

// "airport" plus every list, each empty, except the keys left out.
std::string object_without(const std::string& left_out) {
    std::string text = "{";
    if (left_out != "airport") text += R"("airport":)" + airport;
    for (const char* key : {"runways", "gates", "approaches", "sids", "stars", "taxi_paths", "taxi_names",
                            "frequencies", "taxi_points", "starts"}) {
        if (key == left_out) continue;
        if (text.size() > 1) text += ",";
        text.append("\"").append(key).append("\":[]");
    }
    return text + "}";
}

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

INSTANTIATE_TEST_SUITE_P(
    Cases, CollectorErrorTest,
    testing::Values(
        ErrorCase{"empty_object", "{}", "missing field `airport`"},
        ErrorCase{"no_starts", object_without("starts"), "missing field `starts`"},
        ErrorCase{"null_airport", R"({"airport":null})", "invalid type: null, expected struct FacilityData"},
        ErrorCase{"duplicate", R"({"runways":[],"runways":[]})", "duplicate field `runways`"},
        ErrorCase{"ten_values", "[" + airport + ",[],[],[],[],[],[],[],[],[]]",
                  "invalid length 10, expected struct JSONCollector with 11 elements"},
        ErrorCase{"empty_array", "[]", "invalid length 0, expected struct JSONCollector with 11 elements"},
        ErrorCase{"number", "42", "invalid type: integer `42`, expected struct JSONCollector"},
        ErrorCase{"string", R"("x")", "invalid type: string \"x\", expected struct JSONCollector"}),
    [](const auto& info) { return std::string(info.param.name); });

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
    text.insert(1, R"("pavment_state":"PrimaryOverrun","extra":[{"a":[1,{}]}],)");
    auto c = json::read<JSONCollector>(text);
    ASSERT_TRUE(c) << c.error().message();
    EXPECT_EQ(c->pavment_state, PavementState::PrimaryBlastPad);
    EXPECT_EQ(c->airport->num_taxi_paths, 30);
}

TEST(JSONCollectorTest, WritesDumpKeyOrder) {
    JSONCollector c;
    c.pavment_state = PavementState::SecondaryThreshold;
    EXPECT_EQ(json::write(c),
              R"({"airport":null,"runways":[],"approaches":[],"sids":[],"stars":[],"gates":[],"taxi_paths":[],)"
              R"("taxi_names":[],"frequencies":[],"taxi_points":[],"starts":[],"pavment_state":"SecondaryThreshold"})");
}

TEST(JSONCollectorTest, FixtureRoundTrip) {
    const std::string text = fixture();
    auto c = json::read<JSONCollector>(text);
    ASSERT_TRUE(c) << c.error().message();
    EXPECT_EQ(c->runways.size(), 2u);
    EXPECT_EQ(c->taxi_points.size(), 5u);
    const std::string written = json::write(*c);
    auto original = nlohmann::json::parse(text);
    original["pavment_state"] = "PrimaryBlastPad";
    EXPECT_EQ(nlohmann::json::parse(written), original);
    auto again = json::read<JSONCollector>(written);
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(*again, *c);
}

TEST(PavementStateTest, AdvanceCycles) {
    PavementState s = PavementState::PrimaryBlastPad;
    const PavementState expected[] = {PavementState::SecondaryBlastPad, PavementState::PrimaryThreshold,
                                      PavementState::SecondaryThreshold, PavementState::PrimaryOverrun,
                                      PavementState::SecondaryOverrun,  PavementState::PrimaryBlastPad,
                                      PavementState::SecondaryBlastPad};
    for (PavementState next : expected) {
        s = advance(s);
        EXPECT_EQ(s, next);
    }
}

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
    const JSONCollector copy = *c;
    auto ai = JSONCollectorAI::from_collector(std::move(*c));
    ASSERT_TRUE(ai.airport);
    const FacilityData& a = *copy.airport;
    EXPECT_EQ(*ai.airport, (AIFacilityData{a.latitude, a.longitude, a.altitude, a.num_runways, a.num_starts,
                                           a.name64, a.icao, a.region, a.magvar}));
    EXPECT_EQ(ai.runways, copy.runways);
    EXPECT_EQ(ai.approaches, copy.approaches);
    EXPECT_EQ(ai.sids, copy.sids);
    EXPECT_EQ(ai.stars, copy.stars);
    EXPECT_EQ(ai.frequencies, copy.frequencies);
    EXPECT_EQ(ai.starts, copy.starts);
    const std::string dump = json::write(ai);
    EXPECT_EQ(dump.rfind(R"({"airport":{"latitude":)", 0), 0u);
    auto back = json::read<JSONCollectorAI>(dump);
    ASSERT_TRUE(back) << back.error().message();
    EXPECT_EQ(*back, ai);
}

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
