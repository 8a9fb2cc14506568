#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "log_fixture.hpp"

namespace tlvn_link::logging::test {
namespace {

const std::string time_part = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{9})";

using RecordLayout = LogFolder;

TEST_F(RecordLayout, WarnAndErrorRecordsHaveTheExactLayout) {
    // Captured first: the Windows console sink takes the standard output
    // handle when it is made.
    ::testing::internal::CaptureStdout();
    set_up_facility();
    TLVN_WARN("flightwire_sdk::simconnect::base", "Received {}", "text");
    const int warn_line = __LINE__ - 1;
    TLVN_ERROR("tlvn_link", "Panic error: {}", 42);
    const int error_line = __LINE__ - 1;
    // Standard output has a writer of its own, which writes all that is
    // queued before it goes.
    testing::reset();
    const auto console = ::testing::internal::GetCapturedStdout();

    const std::regex expected(time_part + R"( \[WARN \] <flightwire_sdk::simconnect::base:)" +
                              std::to_string(warn_line) + R"(>:Received text\r\n)" + time_part +
                              R"( \[ERROR\] <tlvn_link:)" + std::to_string(error_line) + R"(>:Panic error: 42\r\n)");
    const auto file = read_file(log_path());
    EXPECT_TRUE(std::regex_match(file, expected)) << file;
    // Standard output here is not a terminal: the same text, uncoloured.
#if defined(_WIN32)
    // The capture reads its file back in text mode, which turns CR LF into LF.
    EXPECT_EQ(console, std::regex_replace(file, std::regex("\r\n"), "\n"));
#else
    EXPECT_EQ(console, file);
#endif
}

TEST_F(RecordLayout, MessageWithLineBreakContinuesWithoutPrefix) {
    set_up_facility();
    TLVN_WARN("tlvn_link::ws", "first\nsecond {}", "{} %v");
    const auto file = read_file(log_path());
    const std::regex expected(time_part + R"( \[WARN \] <tlvn_link::ws:\d+>:first\nsecond \{\} %v\r\n)");
    EXPECT_TRUE(std::regex_match(file, expected)) << file;
}

// Counts how often it is formatted.
struct Counted {
    int* formatted;
};

}  // namespace
}  // namespace tlvn_link::logging::test

template <>
struct fmt::formatter<tlvn_link::logging::test::Counted> : fmt::formatter<int> {
    auto format(const tlvn_link::logging::test::Counted& c, fmt::format_context& ctx) const {
        ++*c.formatted;
        return fmt::formatter<int>::format(*c.formatted, ctx);
    }
};

namespace tlvn_link::logging::test {
namespace {

TEST_F(RecordLayout, RecordsBelowWarnAreDroppedUnformatted) {
    set_up_facility();
    int formatted = 0;
    int evaluated = 0;
    auto argument = [&] {
        ++evaluated;
        return Counted{&formatted};
    };
    TLVN_INFO("tlvn_link::ws", "{}", argument());
    TLVN_DEBUG("tlvn_link::ws", "{}", argument());
    TLVN_TRACE("tlvn_link::ws", "{}", argument());
    EXPECT_EQ(formatted, 0);
    EXPECT_EQ(evaluated, 0);
    EXPECT_EQ(read_file(log_path()), "");

    TLVN_WARN("tlvn_link::ws", "{}", argument());
    EXPECT_EQ(formatted, 1);
    EXPECT_NE(read_file(log_path()), "");
}

TEST_F(RecordLayout, NothingIsWrittenOrFormattedBeforeSetUp) {
    EXPECT_EQ(max_level(), Level::Off);
    EXPECT_EQ(level_name(max_level()), "off");
    int formatted = 0;
    TLVN_ERROR("tlvn_link", "{}", Counted{&formatted});
    EXPECT_EQ(formatted, 0);
    set_up_facility();
    EXPECT_EQ(level_name(max_level()), "warn");
}

}  // namespace
}  // namespace tlvn_link::logging::test
