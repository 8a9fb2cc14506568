#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <string>

#include "log_fixture.hpp"
#include "tlvn_base/stdout_lines.hpp"
#include "tlvn_test/blocked_stdout.hpp"

namespace tlvn_link::logging::test {
namespace {

using LoggingSetUp = LogFolder;

TEST_F(LoggingSetUp, CreatesEveryMissingParentFolder) {
    const auto deep = folder_ / "a" / "b" / "c" / "talverin.log";
    ASSERT_TRUE(logging::set_up(deep).has_value());
    TLVN_WARN("tlvn_link", "here");
    EXPECT_NE(read_file(deep).find(">:here\r\n"), std::string::npos);
}

TEST_F(LoggingSetUp, SecondSetUpFails) {
    set_up_facility();
    const auto second = logging::set_up(folder_ / "other.log");
    ASSERT_FALSE(second.has_value());
    EXPECT_FALSE(second.error().empty());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "other.log"));
    EXPECT_EQ(max_level(), Level::Warn);
}

TEST_F(LoggingSetUp, FailsWhenTheFolderCannotBeCreated) {
    std::filesystem::create_directories(folder_);
    { std::ofstream(folder_ / "plain_file") << "x"; }
    const auto result = logging::set_up(folder_ / "plain_file" / "talverin.log");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(max_level(), Level::Off);
}

#if !defined(_WIN32)
// Standard output is closed, leads nowhere, as for a program started without
// a console, or is a pipe that is full and never read, as from a host that
// stopped reading; each case runs in a child process (fork, so POSIX only).
enum class Stdout { Closed, DevNull, Blocked };

void point_stdout_at(Stdout where) {
    switch (where) {
        case Stdout::Closed: close(STDOUT_FILENO); return;
        case Stdout::DevNull: dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO); return;
        case Stdout::Blocked: tlvn_test::block_standard_output(); return;
    }
}

class WithoutStdout : public LogFolder, public ::testing::WithParamInterface<Stdout> {};

TEST_P(WithoutStdout, FileLoggingWorksUnchangedAndNothingWaitsForStandardOutput) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A child stuck in a write is ended by the alarm and fails the test.
        alarm(120);
        point_stdout_at(GetParam());
        if (!logging::set_up(log_path())) _exit(2);
        TLVN_WARN("tlvn_link", "one");
        TLVN_ERROR("tlvn_link", "two");
        const std::string line(1000, 'l');
        for (int i = 0; i < 200; ++i) tlvn_base::write_stdout_line(line + "\n");
        TLVN_WARN("tlvn_link", "three");
        // Ended as the program ends: ThreadSanitizer's _exit would flush
        // standard output first, behind the writer's blocked write.
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const auto file = read_file(log_path());
    EXPECT_NE(file.find("[WARN ] <tlvn_link:"), std::string::npos) << file;
    const auto one = file.find(">:one\r\n");
    const auto two = file.find(">:two\r\n");
    const auto three = file.find(">:three\r\n");
    ASSERT_NE(one, std::string::npos) << file;
    ASSERT_NE(two, std::string::npos) << file;
    ASSERT_NE(three, std::string::npos) << file;
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
}

INSTANTIATE_TEST_SUITE_P(Cases, WithoutStdout, ::testing::Values(Stdout::Closed, Stdout::DevNull, Stdout::Blocked));
#endif

}  // namespace
}  // namespace tlvn_link::logging::test
