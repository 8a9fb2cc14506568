/*
 * Before a sink is installed, log_enabled is false and log_write is dropped. Afterwards the sink's
 * filter decides log_enabled. Each write then reaches its writer with level, target, line and
 * message unchanged.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tlvn_base/log_sink.hpp"

namespace {

using tlvn_base::LogLevel;

struct Record {
    LogLevel level;
    std::string target;
    int line;
    std::string message;
    bool operator==(const Record&) const = default;
    friend void PrintTo(const Record& r, std::ostream* os) {
        *os << static_cast<int>(r.level) << " <" << r.target << ":" << r.line << ">:" << r.message;
    }
};

// File-level because the sink holds plain function pointers with no context.
std::vector<Record> written;

// Admits Info and the levels ordered before it, such as Warn and Error, but not Off.
bool up_to_info(LogLevel level) noexcept { return level != LogLevel::Off && level <= LogLevel::Info; }
void keep(LogLevel level, const char* target, int line, std::string_view message) {
    written.push_back({level, target, line, std::string(message)});
}
constexpr tlvn_base::LogSink test_sink{&up_to_info, &keep};

// One test: the sink, once installed, stays for the whole process.
TEST(LogSink, RecordsReachTheInstalledSinkAsTheyAreAndNoneBefore) {
    EXPECT_FALSE(tlvn_base::log_enabled(LogLevel::Error));
    // This record never shows up in written, so writes before installation are lost, not held.
    tlvn_base::log_write(LogLevel::Error, "early", 1, "before any sink");

    tlvn_base::install_log_sink(test_sink);
    EXPECT_TRUE(tlvn_base::log_enabled(LogLevel::Error));
    EXPECT_TRUE(tlvn_base::log_enabled(LogLevel::Info));
    EXPECT_FALSE(tlvn_base::log_enabled(LogLevel::Debug));
    tlvn_base::log_write(LogLevel::Warn, "a::b", 42, "first text");
    tlvn_base::log_write(LogLevel::Info, "c", 7, "second text");
    EXPECT_EQ(written, (std::vector<Record>{{LogLevel::Warn, "a::b", 42, "first text"},
                                            {LogLevel::Info, "c", 7, "second text"}}));
}

}  // namespace
