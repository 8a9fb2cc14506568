// The export mode from the command line, and the flags it sets.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "command_line.hpp"
#include "export_mode.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::startup {
namespace {

// name labels the generated test, command_line is the whole list including the program, and
// expected is the mode that must be chosen.
struct Case {
    const char* name;
    std::vector<std::string> command_line;
    ExportMode expected;
};

// Test names and failure messages show the case by its name.
void PrintTo(const Case& value, std::ostream* out) { *out << value.name; }

class ExportModeFromCommandLine : public testing::TestWithParam<Case> {};

TEST_P(ExportModeFromCommandLine, ChoosesTheMode) {
    EXPECT_EQ(export_mode(GetParam().command_line), GetParam().expected);
}

// A mode is chosen only with exactly three elements, so two or four give None. The third element
// must equal traffic exactly, case and blanks included, to give Traffic; any other word, even an
// empty one, gives Airport.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ExportModeFromCommandLine,
    testing::Values(Case{"ProgramOnly", {"tlvn_link"}, ExportMode::None},
                    Case{"TwoElements", {"tlvn_link", "traffic"}, ExportMode::None},
                    Case{"Traffic", {"tlvn_link", "x", "traffic"}, ExportMode::Traffic},
                    Case{"TrafficInOtherCase", {"tlvn_link", "x", "Traffic"}, ExportMode::Airport},
                    Case{"TrafficWithTrailingBlank", {"tlvn_link", "x", "traffic "}, ExportMode::Airport},
                    Case{"AnyOtherWord", {"tlvn_link", "x", "airport"}, ExportMode::Airport},
                    Case{"EmptyWord", {"tlvn_link", "x", ""}, ExportMode::Airport},
                    Case{"FourElements", {"tlvn_link", "x", "traffic", "y"}, ExportMode::None}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Each mode must set only its own flag, and None must set neither.
TEST(EnableExportMode, SetsOnlyTheFlagOfTheMode) {
    struct Expected {
        ExportMode mode;
        bool airport;
        bool traffic;
    };
    for (const Expected& expected :
         {Expected{ExportMode::None, false, false}, Expected{ExportMode::Airport, true, false},
          Expected{ExportMode::Traffic, false, true}}) {
        // The flags are global state shared across tests, so both are cleared before each mode and
        // again at the end, leaving nothing set for later tests.
        state::AIRPORT_EXPORT_ENABLED.clear();
        state::TRAFFIC_EXPORT_ENABLED.clear();
        enable_export_mode(expected.mode);
        EXPECT_EQ(state::AIRPORT_EXPORT_ENABLED.test(), expected.airport);
        EXPECT_EQ(state::TRAFFIC_EXPORT_ENABLED.test(), expected.traffic);
    }
    state::AIRPORT_EXPORT_ENABLED.clear();
    state::TRAFFIC_EXPORT_ENABLED.clear();
}

#ifdef _WIN32
// On Windows the elements come from the wide command line, not from argv.
TEST(CommandLine, TakesEveryElementAsText) {
    // The wide text is converted to UTF-8, so the non-ASCII letter becomes the two bytes expected
    // below.
    const wchar_t* arguments[] = {L"tlvn_link", L"x", L"Z\u00FCrich"};
    const auto texts = command_line_from_wide(3, arguments);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (std::vector<std::string>{"tlvn_link", "x", "Z\xC3\xBCrich"}));
}

TEST(CommandLine, AnElementThatIsNotUnicodeGivesNothing) {
    // 0xD800 with no partner is an unpaired surrogate and has no Unicode meaning, so the whole
    // list is refused.
    const wchar_t unpaired[] = {L'a', static_cast<wchar_t>(0xD800), L'\0'};
    const wchar_t* arguments[] = {L"tlvn_link", unpaired};
    EXPECT_FALSE(command_line_from_wide(2, arguments));
}

// On Windows command_line ignores argc and argv and reads the process's own command line, so the
// first element names this test program.
TEST(CommandLine, ReadsTheProgramsOwnCommandLineAndIgnoresArgv) {
    char program[] = "ignored";
    char* argv[] = {program, nullptr};
    const auto texts = command_line(1, argv);
    ASSERT_TRUE(texts);
    ASSERT_FALSE(texts->empty());
    EXPECT_NE(texts->front().find("tlvn_startup_tests"), std::string::npos) << texts->front();
}
#else
TEST(CommandLine, TakesEveryElementAsText) {
    char program[] = "tlvn_link";
    char first[] = "x";
    char second[] = "Z\xC3\xBCrich";
    char* argv[] = {program, first, second, nullptr};
    const auto texts = command_line(3, argv);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (std::vector<std::string>{"tlvn_link", "x", "Z\xC3\xBCrich"}));
}

// The byte 0xFF never appears in valid UTF-8, so one argument holding it makes the whole list
// fail.
TEST(CommandLine, AnElementThatIsNotUnicodeGivesNothing) {
    char program[] = "tlvn_link";
    char bad[] = "\xFF";
    char* argv[] = {program, bad, nullptr};
    EXPECT_FALSE(command_line(2, argv));
}
#endif

}  // namespace
}  // namespace tlvn_link::startup
