/*
 * Checks how facility_messages packs single dump values into block fields, using tiny definitions
 * over inline JSON. A value of the wrong kind, out of range, missing, or under a non-object is
 * written as zero. A null text becomes an empty text and a null float becomes NaN. Texts are
 * padded to their array width, and a text that is too long is cut at a UTF-8 character boundary.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "test_support.hpp"

namespace facility_test {
namespace {

// How odd dump values are packed: one block of a tiny definition over an
// inline airport, checked against hand-written bytes.
struct EncodingCase {
    const char* label;
    Texts definition;
    const char* airport;
    Bytes data;  // of the last message
};

// Exactly fills a 32-byte name, so the case checks that no terminator is forced into the array.
const std::string k32(32, 'N');

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.label; }

class FacilityFieldEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(FacilityFieldEncoding, PacksLastBlock) {
    const auto& c = GetParam();
    std::uint32_t id = 1;
    const auto messages =
        sim_standin::facility_messages(definition(c.definition), nlohmann::json::parse(c.airport), 1, id);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(data_of(messages.back()), c.data);
}

// Wraps one block inside an AIRPORT block that has no fields, so the last message is the inner
// block's.
Texts in_airport(const std::string& block_name, const Texts& fields) {
    return block("AIRPORT", {}, block(block_name, fields));
}

// Each case compares only the last message's data. The cases cover the widest u32, a full-width
// text and INT32_MIN, plus values out of range or of the wrong JSON kind. The rest are missing
// keys, a list item that is not an object, a null text, a non-object document, and a double too
// large for a float.
INSTANTIATE_TEST_SUITE_P(
    Cases, FacilityFieldEncoding,
    testing::Values(
        EncodingCase{"u32_all_ones", in_airport("TAXI_PARKING", {"TYPE"}), R"({"gates":[{"gate_type":4294967295}]})",
                     Block{}.u32(0xFFFFFFFF).bytes},
        EncodingCase{"text_full_width_no_terminator", in_airport("TAXI_NAME", {"NAME"}),
                     R"({"taxi_names":[{"name":"NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN"}]})", Block{}.text(k32, 32).bytes},
        EncodingCase{"negative_i32", in_airport("RUNWAY", {"SURFACE"}), R"({"runways":[{"surface":-2147483648}]})",
                     Block{}.i32(-2147483648).bytes},
        EncodingCase{"out_of_range_or_wrong_kind_is_zero",
                     in_airport("TAXI_PATH", {"TYPE", "START", "END", "RUNWAY_NUMBER", "NAME_INDEX", "WIDTH"}),
                     R"({"taxi_paths":[{"path_type":-1,"start":4294967296,"end":1.0,"runway_number":2147483648,
                         "name_index":"3","path_width":"wide"}]})",
                     Block{}.u32(0).u32(0).u32(0).i32(0).u32(0).f32(0.0f).bytes},
        EncodingCase{"missing_keys_are_zero", in_airport("START", {"LATITUDE", "NUMBER"}), R"({"starts":[{}]})",
                     Block{}.f64(0.0).i32(0).bytes},
        EncodingCase{"item_not_an_object", in_airport("FREQUENCY", {"TYPE", "NAME"}), R"({"frequencies":[7]})",
                     Block{}.u32(0).text("", 64).bytes},
        EncodingCase{"null_region_is_empty", block("AIRPORT", {"ICAO", "REGION"}),
                     R"({"airport":{"icao":"ZZTS","region":null}})", Block{}.text("ZZTS", 8).text("", 8).bytes},
        EncodingCase{"document_not_an_object", block("AIRPORT", {"N_RUNWAYS"}), R"([1,2,3])", Block{}.i32(0).bytes},
        EncodingCase{"huge_number_in_f32_is_infinite", in_airport("RUNWAY", {"HEADING"}),
                     R"({"runways":[{"heading":1e300}]})", Block{}.f32(INFINITY).bytes}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.label); });

// A text longer than its array is cut to the width, at a character boundary.
TEST(FacilityFieldEncodingText, CutsLongTextsAtCharacterBoundary) {
    struct Case {
        const char* name;
        const char* expected;
    };
    // "é" is two bytes; cutting "ABCDEFGé" at 8 would split it.
    for (const Case c : {Case{"ABCDEFGHIJ", "ABCDEFGH"}, Case{"ABCDEFG\xC3\xA9", "ABCDEFG"}}) {
        // Builds one arrival under stars with one enroute transition that carries only a name.
        nlohmann::json airport = {{"stars", {{{"enroute_transitions", {{{"name", c.name}}}}}}}};
        std::uint32_t id = 1;
        const auto messages = sim_standin::facility_messages(
            definition(block("AIRPORT", {}, block("ARRIVAL", {}, block("ENROUTE_TRANSITION", {"NAME"})))), airport, 1,
            id);
        // AIRPORT, ARRIVAL and ENROUTE_TRANSITION give one message each.
        ASSERT_EQ(messages.size(), 3u);
        EXPECT_EQ(data_of(messages.back()), Block{}.text(c.expected, 8).bytes) << c.name;
    }
}

TEST(FacilityFieldEncodingFloat, NullBecomesNaN) {
    std::uint32_t id = 1;
    const auto messages = sim_standin::facility_messages(definition(block("AIRPORT", {"LATITUDE", "MAGVAR"})),
                                                         R"({"airport":{"latitude":null,"magvar":null}})"_json, 1, id);
    ASSERT_EQ(messages.size(), 1u);
    const Bytes data = data_of(messages[0]);
    // LATITUDE is an 8-byte double at offset 0 and MAGVAR a 4-byte float at offset 8, so the block
    // is 12 bytes.
    ASSERT_EQ(data.size(), 12u);
    double latitude;
    float magvar;
    std::memcpy(&latitude, data.data(), 8);
    std::memcpy(&magvar, data.data() + 8, 4);
    EXPECT_TRUE(std::isnan(latitude));
    EXPECT_TRUE(std::isnan(magvar));
}

TEST(FacilityFieldEncodingFloat, BlockWithoutFieldsStillFillsTheRecord) {
    std::uint32_t id = 1;
    const auto messages = sim_standin::facility_messages(definition(block("AIRPORT", {})), "{}"_json, 1, id);
    ASSERT_EQ(messages.size(), 1u);
    // A block with no fields still gives a 44-byte message, four bytes more than the 40-byte
    // header.
    EXPECT_EQ(messages[0].size(), 44u);
    EXPECT_EQ(word(messages[0], Size), 44u);
}

}  // namespace
}  // namespace facility_test
