// Standard output a FIFO that is held open, full and not read, as by a host
// that captures the program's output and stopped reading it: the program goes
// on serving, keeps every record in its log, and ends on "Quit".
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/ports.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

// A bad text gives a line on standard output, a command that does not read a
// warn record, which goes to the log and to standard output as well.
const std::string bad_text = "no such request " + std::string(1000, 'b');
const std::string malformed_command = R"({"command":5,"padding":")" + std::string(1000, 'c') + R"("})";

class BlockedStdout : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path fifo = root_.root() / "stdout.fifo";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        // Open before the child, so that its open for writing finds a reader.
        reader_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader_, 0);
        // Full before the program starts: the host stopped reading long ago,
        // and the program's first write to it already blocks.
        const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(filler, 0);
        const std::string page(4096, 'f');
        while (::write(filler, page.data(), page.size()) > 0) {
        }
        ::close(filler);
        root_.write_config(port_);
        tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
        options.standard_output = fifo;
        program_.emplace(std::move(options));
        ASSERT_TRUE(program_->wait_until_accepting(port_)) << program_->describe();
    }
    void TearDown() override {
        program_.reset();
        if (reader_ >= 0) ::close(reader_);
    }

    std::unique_ptr<WsClient> connect() {
        auto client = std::make_unique<WsClient>();
        const tlvn_harness::Upgrade upgrade = client->connect(port_);
        EXPECT_TRUE(upgrade.accepted) << upgrade.status << " " << upgrade.error;
        return client;
    }

    // Reads the FIFO until text came; what came, in any case.
    std::string read_until(std::string_view text) const {
        std::string seen;
        char chunk[65536];
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        while (seen.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            const ssize_t got = ::read(reader_, chunk, sizeof chunk);
            if (got > 0)
                seen.append(chunk, static_cast<std::size_t>(got));
            else
                std::this_thread::sleep_for(10ms);
        }
        return seen;
    }

    void send_bad_text(WsClient& client) {
        ASSERT_TRUE(client.send_text(bad_text));
        ASSERT_EQ(client.receive_text(), "bad request - ignored");
    }
    void send_malformed_command(WsClient& client) {
        ASSERT_TRUE(client.send_text(malformed_command));
        const std::optional<std::string> reply = client.receive_text();
        ASSERT_TRUE(reply.has_value()) << "no reply to malformed command " << commands_;
        EXPECT_TRUE(*reply == "{}" || *reply == R"({"response":"no_data"})") << *reply;
        ++commands_;
    }

    // Several clients send bad texts and malformed commands, each giving a
    // line on standard output: far more than the pipe and what the program
    // may keep waiting for it hold together, so that lines are dropped.
    void flood() {
        std::vector<std::unique_ptr<WsClient>> noisy;
        for (int i = 0; i < 5; ++i) noisy.push_back(connect());
        for (int round = 0; round < 2000; ++round) {
            ASSERT_NO_FATAL_FAILURE(send_bad_text(*noisy[round % noisy.size()]));
            if (round % 50 == 0) {
                ASSERT_NO_FATAL_FAILURE(send_malformed_command(*noisy[(round + 1) % noisy.size()]));
            }
        }
    }

    tlvn_harness::TempRoot root_;
    std::uint16_t port_ = tlvn_harness::free_tcp_port();
    int reader_ = -1;
    std::optional<tlvn_harness::TlvnLink> program_;
    int commands_ = 0;
};

TEST_F(BlockedStdout, RepliesGoOnTheLogKeepsEveryRecordAndQuitEndsTheProcess) {
    auto bystander = connect();
    flood();

    ASSERT_TRUE(bystander->send_text("ping"));
    EXPECT_EQ(bystander->receive_text(), "pong");
    auto newcomer = connect();
    ASSERT_TRUE(newcomer->send_text("ping"));
    EXPECT_EQ(newcomer->receive_text(), "pong");
    EXPECT_EQ(
        tlvn_harness::records_containing(root_.log_path(), "DbMonitor, command does not read: invalid type: ").size(),
        static_cast<std::size_t>(commands_))
        << "every record is in the log";
    ASSERT_TRUE(newcomer->send_text("Quit"));
    EXPECT_EQ(program_->wait_for_exit(), 0);
}

TEST_F(BlockedStdout, ReadAgainStandardOutputSaysHowManyLinesItMissed) {
    flood();
    const std::string seen = read_until(" lines dropped\n");
    const std::size_t at = seen.find("\nStandard output blocked: ");
    ASSERT_NE(at, std::string::npos) << seen.size() << " bytes came";
    const std::string line = seen.substr(at + 1, seen.find('\n', at + 1) - at);
    EXPECT_TRUE(std::regex_match(line, std::regex("Standard output blocked: [1-9][0-9]* lines dropped\n"))) << line;
}

}  // namespace
}  // namespace tlvn_e2e
