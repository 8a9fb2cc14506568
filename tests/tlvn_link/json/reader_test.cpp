/*
 * Drives the pull reader over whole documents and step by step. Each failure carries a message
 * naming what went wrong with its line and column, and skip_document flattens that to text so the
 * tables can compare messages directly. The cases cover UTF-8 and escape checks in strings,
 * integers kept apart from floating values by range, a nesting cap, and text after the value. In
 * the pull calls a key or element step comes before each value, and the step that reports no more
 * entries also closes the container.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tlvn_link/json/reader.hpp"

namespace {

using namespace tlvn_link::json;

// Reads and validates a whole document of any shape; "" when it is sound.
std::string skip_document(std::string_view text) {
    // The value is skipped first and finish then checks what is left, so "{} {}" passes the first
    // stage and fails at column 4, on the second brace.
    Reader r(text);
    if (Status s = r.skip_value(); !s) return s.error().message();
    if (Status s = r.finish(); !s) return s.error().message();
    return "";
}

struct SyntaxCase {
    const char* json;
    const char* message;
};

TEST(Reader, AcceptsSoundDocuments) {
    const char* cases[] = {
        "null",
        " true ",
        "false",
        "0",
        "-0",
        "12.5e-3",
        "\"\"",
        "[]",
        "{}",
        " \t\r\n[1, {\"a\" : [null]}] \n\n",
        R"({"a":{"b":{"c":[1,2,{"d":"e"}]}},"f":-1E+2})",
    };
    for (const char* json : cases) EXPECT_EQ(skip_document(json), "") << json;
}

TEST(Reader, SyntaxErrorsWithPosition) {
    // Columns count from 1 and name the character that was unexpected: "[1,]" fails at 4 on the
    // closing bracket, "[1 2]" at 4 on the 2, "[01]" at 3 on the 1. At end of input the column is
    // the count read, 0 for "" and 3 for three spaces; a new line restarts at column 1.
    const SyntaxCase cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"   ", "EOF while parsing a value at line 1 column 3"},
        {"[1,]", "trailing comma at line 1 column 4"},
        {"{\"a\":1,}", "trailing comma at line 1 column 8"},
        {"[1,\n2,\n]", "trailing comma at line 3 column 1"},
        {"[1 2]", "expected `,` or `]` at line 1 column 4"},
        {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
        {"{\"a\" 1}", "expected `:` at line 1 column 6"},
        {"{1:2}", "key must be a string at line 1 column 2"},
        {"[1] x", "trailing characters at line 1 column 5"},
        {"{} {}", "trailing characters at line 1 column 4"},
        {"[01]", "invalid number at line 1 column 3"},
        {"[1.]", "invalid number at line 1 column 4"},
        {"[-]", "invalid number at line 1 column 3"},
        {"[1e]", "invalid number at line 1 column 4"},
        {"[.5]", "expected value at line 1 column 2"},
        {"[+1]", "expected value at line 1 column 2"},
        {"[nul]", "expected ident at line 1 column 5"},
        {"[True]", "expected value at line 1 column 2"},
        {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
        {"\"\xFF\"", "invalid UTF-8 in string at line 1 column 2"},
        {"\"\xC3\"", "invalid UTF-8 in string at line 1 column 2"},
        {"\"\xC0\xAF\"", "invalid UTF-8 in string at line 1 column 2"},
        {"\"\xED\xA0\x80\"", "invalid UTF-8 in string at line 1 column 2"},
        {"\"ok\\n\xFF\"", "invalid UTF-8 in string at line 1 column 6"},
        {"[\xFF]", "expected value at line 1 column 2"},
        {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
        {"\"\\ud800\"", "lone surrogate in hex escape at line 1 column 7"},
        {"\"\\udc00\"", "lone surrogate in hex escape at line 1 column 7"},
        {"\"\\ud800\\u0041\"", "lone surrogate in hex escape at line 1 column 13"},
        {"\"\\ud800x\"", "lone surrogate in hex escape at line 1 column 7"},
        {"\"\\x\"", "invalid escape at line 1 column 3"},
        {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
        {"\"abc", "EOF while parsing a string at line 1 column 4"},
        {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
        {"[1", "EOF while parsing a list at line 1 column 2"},
        {"[1,", "EOF while parsing a value at line 1 column 3"},
        {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
        {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
        {"1e400", "number out of range at line 1 column 5"},
        {"[-1.5e99999]", "number out of range at line 1 column 11"},
        {"{\n  \"a\": [1,\n    {\"b\": nul}]\n}", "expected ident at line 3 column 14"},
    };
    for (const auto& c : cases) EXPECT_EQ(skip_document(c.json), c.message) << c.json;
}

// A number without fraction or exponent stays integral while it fits 64 bits: non-negative ones as
// unsigned_integer, negative ones and -0 as signed_integer. One past either end falls back to
// floating, and any fraction or exponent gives floating, even 1.0.
TEST(Reader, NumbersKeepIntegersApart) {
    using K = Number::Kind;
    struct Case {
        const char* json;
        K kind;
        double value;  // compared through as_double
    };
    const Case cases[] = {
        {"0", K::unsigned_integer, 0.0},
        {"4294967295", K::unsigned_integer, 4294967295.0},
        {"-0", K::signed_integer, 0.0},
        {"-5", K::signed_integer, -5.0},
        {"-9223372036854775808", K::signed_integer, -9223372036854775808.0},
        {"-9223372036854775809", K::floating, -9223372036854775809.0},
        {"18446744073709551616", K::floating, 18446744073709551616.0},
        {"1.0", K::floating, 1.0},
        {"1e3", K::floating, 1000.0},
        {"1E+2", K::floating, 100.0},
        {"2.5e-1", K::floating, 0.25},
        {"1e-400", K::floating, 0.0},
        {"4.9e-324", K::floating, 4.9e-324},
        {"1e-310", K::floating, 1e-310},
        {"1.7976931348623157e308", K::floating, 1.7976931348623157e308},
        {"0.000000000000000000000000000000000000000000000000001e-300", K::floating, 0.0},
    };
    // Underflow is not an error: 1e-400 and the long tiny mantissa read as 0.0, while 1e400 fails
    // as out of range.
    for (const auto& c : cases) {
        Reader r(c.json);
        auto n = r.read_number();
        ASSERT_TRUE(n.has_value()) << c.json << ": " << n.error().message();
        EXPECT_EQ(n->kind, c.kind) << c.json;
        EXPECT_EQ(n->as_double(), c.value) << c.json;
    }
    // The largest unsigned value reads back exactly through u; as_double would round it up to
    // 2^64.
    Reader exact("18446744073709551615");
    EXPECT_EQ(exact.read_number()->u, UINT64_MAX);
    // An underflowing negative keeps its sign, as -0.0.
    Reader negative_zero("-1e-400");
    EXPECT_TRUE(std::signbit(negative_zero.read_number()->f));
}

// Opens levels brackets and closes as many, so levels is the nesting depth.
std::string nested_arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Each level is an object whose only key leads to the next level, five characters per level,
// ending in 1.
std::string nested_objects(std::size_t levels) {
    std::string text;
    for (std::size_t i = 0; i < levels; ++i) text += "{\"a\":";
    text += "1";
    text.append(levels, '}');
    return text;
}

// 127 levels pass, and the 128th opening bracket fails at its own column: 128 for arrays, and
// 5*127+1 = 636 for objects.
TEST(Reader, NestingLimit) {
    EXPECT_EQ(skip_document(nested_arrays(127)), "");
    EXPECT_EQ(skip_document(nested_objects(127)), "");
    EXPECT_EQ(skip_document(nested_arrays(128)), "recursion limit exceeded at line 1 column 128");
    EXPECT_EQ(skip_document(nested_objects(128)), "recursion limit exceeded at line 1 column 636");
    // Far deeper input ends in the same error, not in a stack overflow.
    EXPECT_EQ(skip_document(std::string(1'000'000, '[')), "recursion limit exceeded at line 1 column 128");
}

// The value is walked by hand: next_key yields an optional key that is empty once the object ends,
// and next_element yields false once the array ends.
TEST(Reader, PullApiWalksAValue) {
    Reader r(R"( {"k": [true, null, "s"], "n": -2} )");
    ASSERT_EQ(*r.peek(), ValueKind::object);
    ASSERT_TRUE(r.begin_object().ok());
    EXPECT_EQ(**r.next_key(), "k");
    ASSERT_TRUE(r.begin_array().ok());
    EXPECT_TRUE(*r.next_element());
    EXPECT_TRUE(*r.read_bool());
    EXPECT_TRUE(*r.next_element());
    EXPECT_TRUE(r.read_null().ok());
    EXPECT_TRUE(*r.next_element());
    EXPECT_EQ(*r.read_string_view(), "s");
    // False here also closes the array, so the next call continues in the enclosing object and
    // depth comes back to 0 without an end call.
    EXPECT_FALSE(*r.next_element());
    EXPECT_EQ(**r.next_key(), "n");
    EXPECT_EQ(r.read_number()->i, -2);
    EXPECT_FALSE(r.next_key()->has_value());
    EXPECT_EQ(r.depth(), 0u);
    EXPECT_TRUE(r.finish().ok());
}

}  // namespace
