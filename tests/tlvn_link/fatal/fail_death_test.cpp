// The fatal path end to end, each case in a child process: before the hook
// standard error and 101; after it exactly one log record and -1.
#include <gtest/gtest.h>

#include <stdlib.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"
#include "harness/read_file.hpp"
#include "tlvn_test/blocked_stdout.hpp"
#include "tlvn_test/death_test_child.hpp"
#include "tlvn_test/log_files.hpp"
#include "tlvn_test/start_gate.hpp"

namespace tlvn_link::fatal {
namespace {

using namespace std::chrono_literals;

constexpr int exit_after_hook_as_seen = tlvn_test::exit_code_as_seen(exit_code_after_hook);
constexpr const char* this_file = "tests/tlvn_link/fatal/fail_death_test\\.cpp";

// The death tests' own expressions: on Windows GoogleTest's simple ones, which
// know no bracket expressions.
#ifdef _WIN32
constexpr const char* number = "\\d+";
#else
constexpr const char* number = "[0-9]+";
#endif

std::string location_pattern() { return std::string("panicked at ") + this_file + ":" + number + ":" + number; }

TEST(FailBeforeHook, ReportsOnStandardErrorAndExits101) {
    EXPECT_EXIT(fail("the reason"), testing::ExitedWithCode(exit_code_before_hook),
                location_pattern() + ":\nthe reason");
}

TEST(FailBeforeHook, UncaughtExceptionTakesTheSamePath) {
    EXPECT_EXIT(
        {
            route_terminate_to_fail();
            std::thread([] { throw std::runtime_error("escaped a thread"); }).join();
        },
        testing::ExitedWithCode(exit_code_before_hook), "panicked at .*:\nescaped a thread");
}

// A child sets up logging into a fresh folder and installs the hook; the
// parent reads what it left.
class FailAfterHook : public testing::Test {
protected:
    void SetUp() override {
        folder_ = tlvn_test::make_shared_folder("tlvn-fatal-");
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override { tlvn_test::remove_shared_folder(folder_); }

    void arm() const {
        if (!logging::set_up(log_path())) std::_Exit(3);
        install_panic_hook();
    }
    std::filesystem::path log_path() const { return folder_ / "talverin.log"; }
    std::vector<std::string> records() const {
        std::ifstream in(log_path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> found;
        for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
            end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            found.push_back(text.substr(start, end - start));
        }
        return found;
    }

    std::filesystem::path folder_;
};

std::string record_pattern(const std::string& message) {
    return R"(^[0-9-]+ [0-9:.]+ \[ERROR\] <tlvn_link:[0-9]+>:Panic error: panicked at )" + std::string(this_file) +
           ":[0-9]+:[0-9]+" + message + "$";
}

bool matches(const std::string& record, const std::string& pattern) {
    return std::regex_search(record, std::regex(pattern));
}

TEST_F(FailAfterHook, WritesOneRecordAndExitsMinusOne) {
    EXPECT_EXIT(
        {
            arm();
            fail("the reason");
        },
        testing::ExitedWithCode(exit_after_hook_as_seen), "");
    const auto found = records();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(matches(found[0], record_pattern(":\nthe reason"))) << found[0];
}

TEST_F(FailAfterHook, AFailureOnAnyThreadEndsTheWholeProcess) {
    EXPECT_EXIT(
        {
            arm();
            std::thread([] { fail("from a worker"); }).detach();
            // The worker ends the process; exit code 4 tells it never did.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::_Exit(4);
        },
        testing::ExitedWithCode(exit_after_hook_as_seen), "");
    const auto found = records();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(matches(found[0], record_pattern(":\nfrom a worker"))) << found[0];
}

// Two failures at once: each record that made it is whole, never mixed.
TEST_F(FailAfterHook, ConcurrentFailuresNeverMixWithinARecord) {
    EXPECT_EXIT(
        {
            arm();
            tlvn_test::StartGate start(2);
            std::thread([&] {
                start.arrive_and_wait();
                fail("first");
            }).detach();
            start.arrive_and_wait();
            fail("second");
        },
        testing::ExitedWithCode(exit_after_hook_as_seen), "");
    const auto found = records();
    ASSERT_GE(found.size(), 1u);
    ASSERT_LE(found.size(), 2u);
    for (const std::string& record : found) EXPECT_TRUE(matches(record, record_pattern(":\n(first|second)"))) << record;
}

TEST_F(FailAfterHook, UncaughtExceptionBecomesTheRecord) {
    EXPECT_EXIT(
        {
            arm();
            route_terminate_to_fail();
            std::thread([] { throw std::runtime_error("nobody caught me"); }).join();
        },
        testing::ExitedWithCode(exit_after_hook_as_seen), "");
    const auto found = records();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(matches(found[0], "<tlvn_link:[0-9]+>:Panic error: panicked at .*:\nnobody caught me$")) << found[0];
}

#ifndef _WIN32
// Standard output full and never read, with more queued for it than it may
// hold: the failure still ends the process, its record in the file after
// every record before it.
TEST_F(FailAfterHook, EndsTheProcessWhateverStandardOutputDoes) {
    constexpr int filler_records = 5000;
    EXPECT_EXIT(
        {
            alarm(120);  // a child stuck on standard output fails the test
            tlvn_test::block_standard_output();
            arm();
            for (int i = 0; i < filler_records; ++i) TLVN_WARN("tlvn_link", "filler {} {}", i, std::string(200, 'f'));
            fail("the reason");
        },
        testing::ExitedWithCode(exit_after_hook_as_seen), "");
    const auto found = records();
    ASSERT_EQ(found.size(), filler_records + 1u);
    EXPECT_NE(found[filler_records - 1].find(">:filler " + std::to_string(filler_records - 1) + " "),
              std::string::npos);
    EXPECT_TRUE(matches(found.back(), record_pattern(":\nthe reason"))) << found.back();
}
#endif

// Rolls at 300 bytes and stays inside each roll long after the process has
// ended: a record that waited for the roll would find it done.
logging::RollRules held_rolls() {
    return {.roll_size = 300, .before_rolled_files_move = [] { std::this_thread::sleep_for(60s); }};
}

// The process ends while the log's roll is under way: every record is on
// disk in order, the failure's record last, and no part of a compressed file
// stands under a rolled name.
TEST_F(FailAfterHook, ARollUnderWayLosesNoRecordAndLeavesNoPartOfARoll) {
    constexpr int filler_records = 8;
    EXPECT_EXIT(
        {
            if (!logging::set_up(log_path(), held_rolls())) std::_Exit(3);
            install_panic_hook();
            for (int i = 0; i < filler_records; ++i) TLVN_WARN("tlvn_link", "filler {}", i);
            fail("during a roll");
        },
        testing::ExitedWithCode(exit_after_hook_as_seen), "");
    for (const char* rolled : {"talverin.log.0.gz", "talverin.log.1.gz"})
        EXPECT_FALSE(std::filesystem::exists(folder_ / rolled)) << rolled;
    const auto waiting = tlvn_test::waiting_rolls(log_path());
    ASSERT_FALSE(waiting.empty());
    std::string kept;
    for (const auto& rolled : waiting) kept += tlvn_harness::read_file(rolled);
    kept += tlvn_harness::read_file(log_path());
    const auto last = kept.rfind("\r\n", kept.size() - 3);
    ASSERT_NE(last, std::string::npos) << kept;
    EXPECT_TRUE(matches(kept.substr(last + 2, kept.size() - last - 4), record_pattern(":\nduring a roll"))) << kept;
    std::size_t from = 0;
    for (int i = 0; i < filler_records; ++i) {
        const auto at = kept.find(">:filler " + std::to_string(i) + "\r\n", from);
        ASSERT_NE(at, std::string::npos) << i << "\n" << kept;
        from = at;
    }
    EXPECT_LT(from, kept.find("Panic error: "));
}

TEST_F(FailAfterHook, WithoutLoggingNothingIsWritten) {
    EXPECT_EXIT(
        {
            install_panic_hook();
            fail("unlogged");
        },
        testing::ExitedWithCode(exit_after_hook_as_seen), "");
    EXPECT_FALSE(std::filesystem::exists(log_path()));
}

}  // namespace
}  // namespace tlvn_link::fatal
