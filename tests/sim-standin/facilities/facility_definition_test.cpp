/*
 * Tests the grammar of FacilityDefinition, which takes one text at a time. Texts are OPEN and
 * CLOSE of block names that must nest as the grammar allows, or field names valid only inside
 * their own block. add returns false for a text it rejects, and the rejection must leave the
 * definition unchanged. This is checked by comparing its messages with those of a definition built
 * without the bad text.
 */
#include <gtest/gtest.h>

#include "test_support.hpp"

namespace facility_test {
namespace {

TEST(FacilityDefinitionGrammar, AcceptsBothBridgeDefinitions) {
    struct Case {
        bool full;
        std::size_t texts;
    };
    // The full definition has 287 texts and the traffic one has 228. Both open and close AIRPORT,
    // and every one of their texts must be accepted.
    for (const Case c : {Case{true, 287}, Case{false, 228}}) {
        const Texts texts = tlvn_test::facility_definition_texts(c.full);
        ASSERT_EQ(texts.size(), c.texts);
        EXPECT_EQ(texts.front(), "OPEN AIRPORT");
        EXPECT_EQ(texts.back(), "CLOSE AIRPORT");
        sim_standin::FacilityDefinition def;
        for (const auto& text : texts) EXPECT_TRUE(def.add(text)) << text;
    }
}

// A rejected text must leave the definition as it was: the same texts
// without it give the same answer.
struct Rejection {
    const char* label;
    Texts before;
    std::string bad;
    Texts after;
};

// Lets GoogleTest print a case by its label instead of its raw bytes.
void PrintTo(const Rejection& c, std::ostream* os) { *os << c.label; }

class FacilityDefinitionRejects : public testing::TestWithParam<Rejection> {};

TEST_P(FacilityDefinitionRejects, TextAndKeepsState) {
    const Rejection& r = GetParam();
    sim_standin::FacilityDefinition with_bad;
    for (const auto& t : r.before) ASSERT_TRUE(with_bad.add(t)) << t;
    EXPECT_FALSE(with_bad.add(r.bad));
    for (const auto& t : r.after) ASSERT_TRUE(with_bad.add(t)) << t;

    const auto airport = fixture("ZZTS");
    std::uint32_t id_a = 1, id_b = 1;
    // Both runs start their ids at 1 and use request 7, so equal message lists mean the bad text
    // changed nothing.
    const auto expected = sim_standin::facility_messages(definition(join({r.before, r.after})), airport, 7, id_b);
    EXPECT_EQ(sim_standin::facility_messages(with_bad, airport, 7, id_a), expected);
}

// Prefixes that leave the definition inside AIRPORT, inside APPROACH, or inside FINAL_APPROACH_LEG
// under APPROACH.
const Texts kInAirport{"OPEN AIRPORT", "ICAO"};
const Texts kInApproach = join({kInAirport, {"OPEN APPROACH", "TYPE"}});
const Texts kInFinalLeg = join({kInApproach, {"OPEN FINAL_APPROACH_LEG", "TYPE"}});

// The cases cover closing the wrong block or no block, and closing a parent while a child is open.
// They also cover blocks opened where they may not nest, unknown names, and fields outside their
// block. The rest are lower case, a doubled space, an empty text and a bare OPEN.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacilityDefinitionRejects,
    testing::Values(
        Rejection{"close_other_block", kInAirport, "CLOSE RUNWAY", {"CLOSE AIRPORT"}},
        Rejection{"close_nothing_open", {}, "CLOSE AIRPORT", kInAirport},
        Rejection{
            "close_parent_of_open", kInFinalLeg, "CLOSE APPROACH", {"CLOSE FINAL_APPROACH_LEG", "CLOSE APPROACH"}},
        Rejection{"close_sibling_kind", kInFinalLeg, "CLOSE APPROACH_LEG", {"CLOSE FINAL_APPROACH_LEG"}},
        Rejection{"runway_at_top", {}, "OPEN RUNWAY", kInAirport},
        Rejection{"leg_in_airport", kInAirport, "OPEN APPROACH_LEG", {"OPEN RUNWAY", "HEADING", "CLOSE RUNWAY"}},
        Rejection{"pavement_in_airport", kInAirport, "OPEN PRIMARY_BLASTPAD", {"CLOSE AIRPORT"}},
        Rejection{"enroute_in_approach", kInApproach, "OPEN ENROUTE_TRANSITION", {"CLOSE APPROACH"}},
        Rejection{"airport_in_airport", kInAirport, "OPEN AIRPORT", {"CLOSE AIRPORT"}},
        Rejection{"unknown_block", kInAirport, "OPEN HELIPAD_X", {"CLOSE AIRPORT"}},
        Rejection{"field_of_other_block", kInAirport, "SURFACE", {"MAGVAR"}},
        Rejection{"leg_count_in_approach", kInApproach, "N_APPROACH_LEGS", {"SUFFIX"}},
        Rejection{"field_at_top", {}, "LATITUDE", kInAirport},
        Rejection{"lower_case_open", {}, "open AIRPORT", kInAirport},
        Rejection{"double_blank", {}, "OPEN  AIRPORT", kInAirport},
        Rejection{"lower_case_field", kInAirport, "latitude", {"LATITUDE"}},
        Rejection{"empty_text", kInAirport, "", {"NAME64"}},
        Rejection{"bare_open", kInAirport, "OPEN", {"CLOSE AIRPORT"}}),
    [](const testing::TestParamInfo<Rejection>& info) { return std::string(info.param.label); });

TEST(FacilityDefinitionGrammar, MovedFromDefinitionStaysUsable) {
    sim_standin::FacilityDefinition a;
    ASSERT_TRUE(a.add("OPEN AIRPORT"));
    sim_standin::FacilityDefinition b = std::move(a);
    EXPECT_TRUE(b.add("ICAO"));
    std::uint32_t id = 1;
    // A moved-from definition behaves as empty: it yields no messages and accepts OPEN AIRPORT as
    // a fresh start.
    EXPECT_TRUE(sim_standin::facility_messages(a, fixture("ZZTS"), 1, id).empty());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(a.add("OPEN AIRPORT"));
}

}  // namespace
}  // namespace facility_test
