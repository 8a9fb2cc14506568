/*
 * Checks the JSON number text for doubles and floats: whole values keep a trailing ".0", NaN and
 * both infinities become null, and the text takes an exponent outside a range that depends on the
 * width. The append forms add to a caller's string, and the plain form never uses an exponent and
 * keeps its own spellings for NaN and infinity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tlvn_link/json/float_format.hpp"

namespace {

using namespace tlvn_link::json;

struct F64Case {
    double value;
    const char* text;
};

struct F32Case {
    float value;
    const char* text;
};

constexpr double nan64 = std::numeric_limits<double>::quiet_NaN();
constexpr double inf64 = std::numeric_limits<double>::infinity();
constexpr float nan32 = std::numeric_limits<float>::quiet_NaN();
constexpr float inf32 = std::numeric_limits<float>::infinity();

TEST(FloatFormat, F64Forms) {
    // The f64 switch points: 0.00001 stays plain but 1e-6 takes an exponent, and 1e15 is written
    // out but 1e16 is not. The expected digits are the shortest that read back to the same double,
    // so 1234567890123456.7 comes out ending in .8.
    const F64Case cases[] = {
        {0.1, "0.1"},
        {47.0, "47.0"},
        {10.0, "10.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {47.25, "47.25"},
        {-2.5, "-2.5"},
        {1e-6, "1e-6"},
        {0.00001, "0.00001"},
        {0.0001234, "0.0001234"},
        {1.5e-7, "1.5e-7"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e16"},
        {1234567890123456.7, "1234567890123456.8"},
        {123456789012345680.0, "1.2345678901234568e17"},
        {1.7976931348623157e308, "1.7976931348623157e308"},
        {5e-324, "5e-324"},
        {-1e100, "-1e100"},
        {nan64, "null"},
        {inf64, "null"},
        {-inf64, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_f64(c.value), c.text) << c.text;
}

TEST(FloatFormat, F32FormsUseTheirOwnWidthAndThresholds) {
    // Float limits differ from double ones: 1e-6f stays plain and 1e-7f does not, 1e12f is written
    // out and 1e13f is not. 0.1f prints as 0.1, not with the digits of its wider double value.
    const F32Case cases[] = {
        {0.1f, "0.1"},
        {47.0f, "47.0"},
        {-0.0f, "-0.0"},
        {1.5f, "1.5"},
        {1e-6f, "0.000001"},
        {0.00001f, "0.00001"},
        {1e-7f, "1e-7"},
        {1e12f, "1000000000000.0"},
        {1e13f, "1e13"},
        {16777216.0f, "16777216.0"},
        {3.4028235e38f, "3.4028235e38"},
        {nan32, "null"},
        {inf32, "null"},
        {-inf32, "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_f32(c.value), c.text) << c.text;
}

TEST(FloatFormat, AppendsToExistingText) {
    std::string out = "[";
    append_f64(out, 1e16);
    out += ',';
    append_f32(out, 0.1f);
    EXPECT_EQ(out, "[1e16,0.1");
}

// Small values are expanded in full, so 1.5e-7 becomes 0.00000015, and NaN and -inf are spelled
// out instead of becoming null.
TEST(FloatFormat, PlainFormNeverUsesAnExponent) {
    const F64Case cases[] = {
        {1e3, "1000.0"},        {1.0, "1.0"},   {1.5, "1.5"},     {-0.0, "-0.0"}, {1e20, "100000000000000000000.0"},
        {1.5e-7, "0.00000015"}, {nan64, "NaN"}, {-inf64, "-inf"},
    };
    for (const auto& c : cases) {
        std::string out;
        append_plain_f64(out, c.value);
        EXPECT_EQ(out, c.text) << c.text;
    }
}

}  // namespace
