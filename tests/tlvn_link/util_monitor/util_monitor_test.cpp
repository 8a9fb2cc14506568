/*
 * Tests util_monitor_pass, which finishes a command handed over as text in COMMAND_REQUEST with
 * COMMAND_IS_PENDING set: finishing sets COMMAND_IS_DONE, clears pending, leaves the text as it
 * was, and writes a warn record for text that does not read. Each test resets the shared state and
 * logging and then points the log at a fresh temporary folder, so the log file holds only that
 * test's records. The handler's side is imitated by hand_over and by clearing COMMAND_IS_DONE
 * after each pass, because a pass takes nothing while the previous reply is still marked done. The
 * last test runs the monitor's own thread in a child process.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/util_monitor/util_monitor.hpp"
#include "tlvn_test/hand_off_values.hpp"
#include "harness/temp_folder.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tlvn_link::util_monitor {
namespace {

using tlvn_test::set_text;
using tlvn_test::text_of;

class UtilMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset before set_up so that flags or a log target left by an earlier test in this binary
        // cannot leak into this one; set_up's error text is shown if it fails.
        tlvn_link::state::testing::reset();
        logging::testing::reset();
        const auto result = logging::set_up(folder_ / "talverin.log");
        ASSERT_TRUE(result.has_value()) << result.error();
    }
    void TearDown() override {
        // Reset again so that later tests do not inherit this test's flags or a log still pointing
        // into this folder.
        logging::testing::reset();
        tlvn_link::state::testing::reset();
    }

    // What the command handler does when it hands a command over.
    static void hand_over(const std::string& text) {
        set_text(state::COMMAND_REQUEST(), text);
        // The flag is set only after the text is stored, so whoever sees the command pending finds
        // its text in place.
        state::COMMAND_IS_PENDING.set();
    }
    // Finished means both halves: done is set and pending is cleared.
    static bool is_done() { return state::COMMAND_IS_DONE.test() && !state::COMMAND_IS_PENDING.test(); }

    std::string log() const {
        // Read in binary so the record line ends arrive exactly as written; a missing file gives
        // an empty string.
        std::ifstream in(folder_ / "talverin.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    tlvn_harness::TempFolder folder_{"tlvn_util_monitor_"};
};

TEST_F(UtilMonitorTest, TakesNothingUnlessACommandIsHandedOverAndNotDone) {
    EXPECT_FALSE(util_monitor_pass());
    hand_over(R"({"command":"status"})");
    // With the done flag still set, the pass returns false and leaves the command pending.
    state::COMMAND_IS_DONE.set();  // the previous reply is still to be sent
    EXPECT_FALSE(util_monitor_pass());
    EXPECT_TRUE(state::COMMAND_IS_PENDING.test());
}

TEST_F(UtilMonitorTest, FinishesEveryCommandThatReads) {
    // These cover swapped field order, the largest 32-bit frequency 4294967295, whitespace around
    // the object, unknown fields and the array form.
    for (const std::string text : {
             R"({"command":"status"})",
             R"({"command":"set_frequency","frequency":121})",
             R"({"frequency":121,"command":"set_frequency"})",
             R"({"command":"set_frequency","frequency":4294967295})",
             " \r\n\t{\"command\":\"status\"}\n ",
             R"({"command":"status","other":[1,{"a":null}]})",
             R"(["status"])",
         }) {
        hand_over(text);
        EXPECT_TRUE(util_monitor_pass()) << text;
        EXPECT_TRUE(is_done()) << text;
        // The request text is left exactly as handed over.
        EXPECT_EQ(text_of(state::COMMAND_REQUEST()), text);
        // Imitates the handler sending the reply; without it the next pass would take nothing, as
        // the first test shows.
        state::COMMAND_IS_DONE.clear();  // the handler's reply
    }
    EXPECT_EQ(log(), "") << "a readable command leaves no warn record";
}

TEST_F(UtilMonitorTest, FinishesWhatDoesNotReadWithAWarnRecord) {
    struct Case {
        std::string text;
        std::string record;
    };
    // Texts opening with a plain word get "not a JSON command"; the rest get the reader's error.
    // 4294967296 is one past the 32-bit maximum. Some records end at ": " because only their start
    // is checked.
    const Case cases[] = {
        {R"(ping {"command":"status"})", "DbMonitor, not a JSON command: ping {\"command\":\"status\"}"},
        {R"(GetFacilitiesData command)", "DbMonitor, not a JSON command: GetFacilitiesData command"},
        {"the word command", "DbMonitor, command does not read: "},
        {R"({"command":5})", "DbMonitor, command does not read: invalid type: "},
        {R"({"command":"a","command":"b"})", "DbMonitor, command does not read: duplicate field `command`"},
        {R"({"commands":"status"})", "DbMonitor, command does not read: missing field `command`"},
        {R"({"command":"status"} x)", "DbMonitor, command does not read: "},
        {R"({"command":"set_frequency"})", "DbMonitor, command does not read: missing field `frequency`"},
        {R"({"command":"set_frequency","frequency":-1})", "DbMonitor, command does not read: "},
        {R"({"command":"set_frequency","frequency":4294967296})", "DbMonitor, command does not read: "},
        {R"(["set_frequency",121])", "DbMonitor, command does not read: trailing characters"},
        {R"(["set_frequency"])",
         "DbMonitor, command does not read: invalid length 1, expected struct FrequencySetCommand with 2 elements"},
    };
    for (const Case& c : cases) {
        hand_over(c.text);
        EXPECT_TRUE(util_monitor_pass()) << c.text;
        EXPECT_TRUE(is_done()) << c.text;
        state::COMMAND_IS_DONE.clear();
        const std::string records = log();
        EXPECT_NE(records.find(c.record), std::string::npos) << c.text << "\n" << records;
        // Each record must also quote the command text itself.
        EXPECT_NE(records.find(c.text), std::string::npos) << "the record names the text: " << c.text;
    }
}

// Texts opening with one of the seven plain words are never read as JSON,
// whatever follows the word; other command words are no plain words here.
TEST_F(UtilMonitorTest, TextsOpeningWithAPlainWordAreNotReadAsJson) {
    struct Case {
        std::string text;
        bool plain;
    };
    const Case cases[] = {
        {"ping command", true},
        {"GetData command", true},
        {"KeyBindReload command", true},
        {"Quit command", true},
        {"SetFrequency command", true},
        {"LoadFacilitiesData command", true},
        {"GetFacilitiesData command", true},
        {"pin command", false},
        {"FacilitiesJson: command", false},
        {"TrafficFacilitiesJson: command", false},
        {"LoadTrafficFacilitiesData: command", false},
        {"RequestAIInfoData: command", false},
    };
    // Counts every occurrence in the whole log, so each case checks that exactly one or zero was
    // added by its own pass.
    const auto plain_records = [this] {
        const std::string records = log();
        std::size_t n = 0;
        for (auto at = records.find("not a JSON command"); at != std::string::npos;
             at = records.find("not a JSON command", at + 1))
            ++n;
        return n;
    };
    for (const Case& c : cases) {
        const std::size_t before = plain_records();
        hand_over(c.text);
        EXPECT_TRUE(util_monitor_pass()) << c.text;
        state::COMMAND_IS_DONE.clear();
        EXPECT_EQ(plain_records(), before + (c.plain ? 1 : 0)) << c.text;
    }
}

// The reader's error quotes the string value whole; the record holds both
// texts cut, each followed by its length.
TEST_F(UtilMonitorTest, AnErrorTextThatQuotesTheCommandIsCutInTheRecord) {
    // The text is 40 bytes of prefix, 5000 digits and 2 closing bytes, 5042 in all, so the record
    // must end its cut copy with "... (5042 bytes)" and stay under 3000 bytes.
    const std::string value(5000, '7');
    const std::string text = R"({"command":"set_frequency","frequency":")" + value + R"("})";
    hand_over(text);
    EXPECT_TRUE(util_monitor_pass());
    EXPECT_TRUE(is_done());
    const std::string records = log();
    EXPECT_LT(records.size(), 3000u) << records;
    EXPECT_NE(records.find("DbMonitor, command does not read: invalid type: string \"777"), std::string::npos)
        << records;
    EXPECT_NE(records.find("... (" + std::to_string(text.size()) + " bytes)"), std::string::npos) << records;
}

TEST_F(UtilMonitorTest, TheThreadFinishesAHandedOverCommand) {
    // The thread is detached because it never returns; the child polls for up to 60 seconds and
    // exits 0 only if the command was finished.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In a child process of its own: the thread never ends.
    EXPECT_EXIT(
        {
            hand_over(R"({"command":"status"})");
            std::thread(util_monitor_thread, no_hold).detach();
            const auto deadline = std::chrono::steady_clock::now() + 60s;
            while (!is_done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
            std::_Exit(is_done() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tlvn_link::util_monitor
