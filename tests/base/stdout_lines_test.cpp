/*
 * Checks that write_stdout_line sends text to standard output when no sink is installed, and to
 * the installed sink's function instead while one is.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tlvn_base/stdout_lines.hpp"

namespace {

// Collects each line the sink receives, in order, to compare after capture ends.
std::vector<std::string> taken;
void take(std::string_view line) { taken.emplace_back(line); }
constexpr tlvn_base::StdoutSink test_sink{&take};

TEST(StdoutLines, GoToTheInstalledSinkAndStraightToStandardOutputWithoutOne) {
    ::testing::internal::CaptureStdout();
    tlvn_base::write_stdout_line("before any sink\n");
    tlvn_base::install_stdout_sink(&test_sink);
    tlvn_base::write_stdout_line("to the sink\n");
    // Installing nullptr removes the sink, so the next line reaches standard output again.
    tlvn_base::install_stdout_sink(nullptr);
    tlvn_base::write_stdout_line("after it\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "before any sink\nafter it\n");
    EXPECT_EQ(taken, std::vector<std::string>{"to the sink\n"});
}

}  // namespace
