/*
 * Each test writes small records with json::write, parses the text with nlohmann's ordered_json as
 * a second parser, and checks the values against what was written. It also checks that json::read
 * gives back the same record. The cases cover doubles at the limits of precision and range,
 * floats, and non-finite values, which are written as null and refused on reading. The rest cover
 * strings with escapes and control bytes, integer limits with key order, and a nested collection
 * that has a custom write order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "test_records.hpp"

namespace {

using namespace test_records;
using nlohmann::ordered_json;
using namespace std::string_literals;

// What we write must parse, with an independent parser, to the same values.

TEST(RoundTrip, F64ValuesParseToTheSameDouble) {
    // The list includes negative zero, the smallest subnormal, the largest finite double, the
    // smallest normal and a value above 2^53. It also has 1/3, which needs all 17 significant
    // digits to come back the same.
    const double values[] = {0.1,
                             47.0,
                             1e-6,
                             1e16,
                             1e15,
                             1.5e-7,
                             47.25,
                             0.00001,
                             123456789012345680.0,
                             -0.0,
                             5e-324,
                             1.7976931348623157e308,
                             2.2250738585072014e-308,
                             31.996738433837891,
                             -122.38922119140625,
                             1.0 / 3.0};
    for (const double v : values) {
        // Latitude gets v and longitude gets -v, so each value is written with both signs.
        FacilityData f{v, -v, 0, "X", std::nullopt, 0.f};
        const auto parsed = ordered_json::parse(json::write(f));
        EXPECT_EQ(parsed["latitude"].get<double>(), v) << json::write(f);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of zero is checked separately.
        EXPECT_EQ(std::signbit(parsed["latitude"].get<double>()), std::signbit(v));
        // read returns a result holding the record, reached with ->; its error() is used when
        // reading fails.
        EXPECT_EQ(json::read<FacilityData>(json::write(f))->latitude, v);
    }
}

TEST(RoundTrip, F32ValuesParseToTheSameFloat) {
    // The parsed double is narrowed to float before the compare, so the text only has to identify
    // the float, not the exact double. The literal 16777217.0f is not representable as a float and
    // rounds to 16777216.
    const float values[] = {0.1f,   1e-6f, 1e-7f,       1e12f,        1e13f,      3.4028235e38f, 1.17549435e-38f,
                            1e-45f, -4.5f, 16777217.0f, 0.333333343f, 2.71828175f};
    for (const float v : values) {
        FacilityData f{0, 0, 0, "X", std::nullopt, v};
        const std::string text = json::write(f);
        EXPECT_EQ(static_cast<float>(ordered_json::parse(text)["magvar"].get<double>()), v) << text;
        EXPECT_EQ(json::read<FacilityData>(text)->magvar, v) << text;
    }
}

TEST(RoundTrip, NonFiniteValuesAreNullAndDoNotReadBack) {
    // NaN latitude, positive infinity for longitude and negative infinity for magvar.
    FacilityData f{
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0, "X", std::nullopt,
        -std::numeric_limits<float>::infinity()};
    const std::string text = json::write(f);
    const auto parsed = ordered_json::parse(text);
    EXPECT_TRUE(parsed["latitude"].is_null());
    EXPECT_TRUE(parsed["longitude"].is_null());
    EXPECT_TRUE(parsed["magvar"].is_null());
    // Reading stops at the first null. The text {"latitude":null is 1 + 10 + 1 + 4 = 16
    // characters, so the error points at column 16.
    EXPECT_EQ(json::read<FacilityData>(text).error().message(), "invalid type: null, expected f64 at line 1 column 16");
}

TEST(RoundTrip, TextsParseToTheSameBytes) {
    // The s suffix keeps the embedded NUL, which a plain literal would cut off. The last text
    // looks like JSON and must still come back as a single string.
    const std::string texts[] = {
        "",
        "plain",
        "tab\tquote\"back\\slash",
        "\b\f\n\r",
        "\x01\x1b\x1f\x7f",
        "nul\0inside"s,
        "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
        "/slash/",
        "{\"json\":[1,2]}",
    };
    for (const auto& text : texts) {
        const std::string written = json::write(NameData{text});
        EXPECT_EQ(ordered_json::parse(written)["name"].get<std::string>(), text) << written;
        EXPECT_EQ(json::read<NameData>(written)->name, text) << written;
    }
}

TEST(RoundTrip, IntegersAndKeyOrder) {
    // These are the unsigned 32-bit maximum, the signed minimum and maximum, and zeros.
    const PathData paths[] = {
        {0, 0, 0, 0, 0.f}, {UINT32_MAX, INT32_MIN, UINT32_MAX, 1, 1.f}, {7, INT32_MAX, 2, 3, -2.5f}};
    for (const auto& p : paths) {
        const std::string text = json::write(p);
        const auto parsed = ordered_json::parse(text);
        std::vector<std::string> keys;
        for (const auto& item : parsed.items()) keys.push_back(item.key());
        // ordered_json keeps keys in document order, so this checks that keys are written in
        // json_fields order.
        EXPECT_EQ(keys, (std::vector<std::string>{"path_type", "runway_number", "start", "end", "path_width"}));
        EXPECT_EQ(parsed["path_type"].get<std::uint32_t>(), p.path_type);
        EXPECT_EQ(parsed["runway_number"].get<std::int32_t>(), p.runway_number);
        EXPECT_EQ(parsed["start"].get<std::uint32_t>(), p.start);
        // The defaulted operator== compares every field, including the float path_width.
        EXPECT_EQ(*json::read<PathData>(text), p) << text;
    }
}

TEST(RoundTrip, NestedCollection) {
    Collection c;
    // The empty region must be written as null, not left out.
    c.airport = FacilityData{32.0114, 34.8867, 3, "LLBG", std::nullopt, 4.25f};
    for (std::uint32_t i = 0; i < 50; ++i)
        c.paths.push_back(PathData{i, -static_cast<std::int32_t>(i), i, i + 1, 0.1f * static_cast<float>(i)});
    c.names = {NameData{"A"}, NameData{"\xC3\xA9"}};
    const std::string text = json::write(c);
    const auto parsed = ordered_json::parse(text);
    EXPECT_EQ(parsed["paths"].size(), 50u);
    EXPECT_TRUE(parsed["airport"]["region"].is_null());
    EXPECT_EQ(parsed["names"][1]["name"], "\xC3\xA9");
    // phase is write-only and is not read back. The read record keeps the default First, so the
    // whole-record compare below still holds.
    EXPECT_EQ(parsed["phase"], "First");
    // The text has names before paths because of json_write_order, so reading must accept keys in
    // an order other than json_fields.
    EXPECT_EQ(*json::read<Collection>(text), c);
}

}  // namespace
