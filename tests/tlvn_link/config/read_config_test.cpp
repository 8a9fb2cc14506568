// The strict reader of config.json, text in, record or fault out.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "tlvn_link/config/configuration.hpp"

namespace tlvn_link::config {
namespace {

// The record that every form in the accepted table decodes to.
const Configuration sample{8080, "airports.db", {17, 18, 45, 112, 0}};

struct Accepted {
    const char* name;
    std::string text;
    Configuration expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const Accepted& value, std::ostream* out) { *out << value.name; }

class ReadConfigAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(ReadConfigAccepts, GivesTheRecord) {
    const auto result = read_config(GetParam().text);
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_EQ(*result, GetParam().expected);
}

// depth 3 gives "[[[]]]". Used to reach the nesting limit.
std::string nested_arrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Both the object form and the array form, ordered port, database, keys, are accepted. Unknown
// keys are skipped with any nested value, an escape in a key is decoded before matching, and
// blanks around the text are ignored. -2147483647 - 1 stands for the lowest code because
// 2147483648 does not fit in int.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadConfigAccepts,
    testing::Values(
        Accepted{"ObjectForm", R"({"sim_port":8080,"database":"airports.db","key_bindings":[17,18,45,112,0]})", sample},
        Accepted{"AnyKeyOrderAndUnknownKeys",
                 R"({"key_bindings":[17,18,45,112,0],"extra":{"a":[1,{"b":null}],"c":"d"},"database":"airports.db",)"
                 R"("sim_port":8080,"more":-1.5e3})",
                 sample},
        Accepted{"ArrayForm", R"([8080,"airports.db",[17,18,45,112,0]])", sample},
        Accepted{"EscapedKey", R"({"sim\u005fport":8080,"database":"airports.db","key_bindings":[17,18,45,112,0]})",
                 sample},
        Accepted{"BlanksAround", " \t\r\n[8080,\"airports.db\",[17,18,45,112,0]]\n\n\r\n", sample},
        Accepted{"HighestPortAndUnboundKeys", R"({"sim_port":65535,"database":"","key_bindings":[0,0,0,0,0]})",
                 Configuration{65535, "", {0, 0, 0, 0, 0}}},
        Accepted{"KeyCodeLimits", R"({"sim_port":0,"database":"d","key_bindings":[-2147483648,2147483647,-1,0,1]})",
                 Configuration{0, "d", {-2147483647 - 1, 2147483647, -1, 0, 1}}},
        // 126 arrays inside the object: 127 levels, the most allowed.
        Accepted{"DeepestSkippedValue",
                 R"({"skip":)" + nested_arrays(126) +
                     R"(,"sim_port":8080,"database":"airports.db",)"
                     R"("key_bindings":[17,18,45,112,0]})",
                 sample}),
    [](const testing::TestParamInfo<Accepted>& info) { return info.param.name; });

// fault is a piece searched for in the description, not the whole message.
struct Refused {
    const char* name;
    std::string text;
    std::string fault;  // a piece of the description
};

// Test names and failure messages show the case by its name.
void PrintTo(const Refused& value, std::ostream* out) { *out << value.name; }

class ReadConfigRefuses : public testing::TestWithParam<Refused> {};

// Every refusal carries a line of at least 1, unlike file errors, which carry 0.
TEST_P(ReadConfigRefuses, ReportsTheFaultWithItsPosition) {
    const auto result = read_config(GetParam().text);
    ASSERT_FALSE(result) << GetParam().text;
    EXPECT_NE(result.error().description.find(GetParam().fault), std::string::npos) << result.error().message();
    EXPECT_GE(result.error().line, 1u);
}

// A valid key_bindings member, reused so that each row fails only on its named fault.
const std::string keys = R"("key_bindings":[0,0,0,0,0])";

// Some edges are asymmetric: four key codes give a length fault, while six give "trailing
// characters", as does a second object. 8080.0 and 8e3 are refused as floating point. The
// ByteOrderMark row's piece is empty, so it checks only the refusal and the line. TooDeep's 127
// arrays plus the object make 128 levels, one over the limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadConfigRefuses,
    testing::Values(
        Refused{"Empty", "", "EOF"}, Refused{"Unclosed", R"({"sim_port":8080,)", "EOF"},
        Refused{"ByteOrderMark",
                "\xEF\xBB\xBF"
                R"({"sim_port":8080,"database":"d",)" +
                    keys + "}",
                ""},
        Refused{"PortTooLarge", R"({"sim_port":65536,"database":"d",)" + keys + "}", "65536"},
        Refused{"PortNegative", R"({"sim_port":-1,"database":"d",)" + keys + "}", "-1"},
        Refused{"PortWithFraction", R"({"sim_port":8080.0,"database":"d",)" + keys + "}",
                "invalid type: floating point"},
        Refused{"PortWithExponent", R"({"sim_port":8e3,"database":"d",)" + keys + "}", "invalid type: floating point"},
        Refused{"PortAsText", R"({"sim_port":"8080","database":"d",)" + keys + "}", "invalid type: string"},
        Refused{"PortNull", R"({"sim_port":null,"database":"d",)" + keys + "}", "invalid type: null"},
        Refused{"DatabaseNotText", R"({"sim_port":1,"database":5,)" + keys + "}", "invalid type: integer `5`"},
        Refused{"NothingGiven", "{}", "missing field `sim_port`"},
        Refused{"FirstMissingReported", R"({)" + keys + "}", "missing field `sim_port`"},
        Refused{"DatabaseMissing", R"({"sim_port":1,)" + keys + "}", "missing field `database`"},
        Refused{"KeysMissing", R"({"sim_port":1,"database":"d"})", "missing field `key_bindings`"},
        Refused{"KeyNamesAreCaseSensitive", R"({"Sim_port":1,"database":"d",)" + keys + "}",
                "missing field `sim_port`"},
        Refused{"DuplicateKey", R"({"sim_port":1,"sim_port":2,"database":"d",)" + keys + "}",
                "duplicate field `sim_port`"},
        Refused{"FourKeyCodes", R"({"sim_port":1,"database":"d","key_bindings":[0,0,0,0]})",
                "invalid length 4, expected an array of length 5"},
        Refused{"SixKeyCodes", R"({"sim_port":1,"database":"d","key_bindings":[0,0,0,0,0,0]})", "trailing characters"},
        Refused{"KeyCodeOutOfRange", R"({"sim_port":1,"database":"d","key_bindings":[0,0,2147483648,0,0]})",
                "2147483648"},
        Refused{"KeyCodeWithFraction", R"({"sim_port":1,"database":"d","key_bindings":[0,0,1.0,0,0]})",
                "invalid type: floating point"},
        Refused{"ShortArrayForm", R"([1,"d"])", "invalid length 2, expected struct Configuration with 3 elements"},
        Refused{"LongArrayForm", R"([1,"d",[0,0,0,0,0],4])", "trailing characters"},
        Refused{"NotARecord", "5", "invalid type: integer `5`, expected struct Configuration"},
        Refused{"SecondObject", R"({"sim_port":1,"database":"d",)" + keys + "}\n{}", "trailing characters"},
        Refused{"TooDeep", R"({"skip":)" + nested_arrays(127) + "}", "recursion limit exceeded"}),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

// The column is that of the last character the reader consumed, blanks
// included: a duplicate key stands before its ':', a value of the wrong kind
// is consumed whole when it is a scalar and not at all when it opens a list
// or an object.
TEST(ReadConfig, FaultStandsWhereTheReaderStopped) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {R"({"sim_port":1,"sim_port":2,"database":"d",)" + keys + "}",
         "duplicate field `sim_port` at line 1 column 24"},
        {R"({"sim_port":1, "sim_port" : 2,"database":"d",)" + keys + "}",
         "duplicate field `sim_port` at line 1 column 25"},
        {R"({"sim_port":1,"database":"d","key_bindings":{"a":1}})",
         "invalid type: map, expected an array of length 5 at line 1 column 44"},
        {R"({"sim_port": [1],"database":"d",)" + keys + "}",
         "invalid type: sequence, expected u16 at line 1 column 13"},
        {R"({"sim_port":"8080","database":"d",)" + keys + "}",
         "invalid type: string \"8080\", expected u16 at line 1 column 18"},
        {R"({"sim_port":null,"database":"d",)" + keys + "}", "invalid type: null, expected u16 at line 1 column 16"},
        {R"({"sim_port":65536,"database":"d",)" + keys + "}",
         "invalid value: integer `65536`, expected u16 at line 1 column 17"},
        {R"({"sim_port":1,"key_bindings":[0,0,0,0,0]})", "missing field `database` at line 1 column 41"},
        {R"({"sim_port":1,"database":"d","key_bindings":[0,0,0,0]})",
         "invalid length 4, expected an array of length 5 at line 1 column 53"},
        {"{\n  \"sim_port\": 70000,\n", "invalid value: integer `70000`, expected u16 at line 2 column 19"},
        {"[\n1,\n\"d\",\n  {}]", "invalid type: map, expected an array of length 5 at line 4 column 2"},
    };
    // Compares the whole message, position included.
    for (const Case& c : cases) {
        const auto result = read_config(c.text);
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error().message(), c.message) << c.text;
    }
}

// The line field agrees with the line named in the text.
TEST(ReadConfig, FaultNamesItsLineAndColumn) {
    const auto result = read_config("{\n  \"sim_port\": 70000,\n");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().line, 2u);
    EXPECT_NE(failure_text(result.error()).find(" at line 2 column "), std::string::npos)
        << failure_text(result.error());
}

}  // namespace
}  // namespace tlvn_link::config
