// The log rolling while clients are served, through a test build whose log
// rolls at 64 KiB and whose roll the test holds: no reply waits for a roll,
// and every record reaches the log files, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"
#include "tlvn_test/log_files.hpp"

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A text with "command" in it goes to the util_monitor, which writes one warn
// record for it, this text included, while the handler that handed it over
// holds every client's replies: a record's write that waited for the roll
// would hold them all. About 1 KiB, so that some sixty of them roll the log.
std::string numbered_command(int number) { return "command #" + std::to_string(number) + "# " + std::string(900, 'x'); }

bool wait_until(const auto& done) {
    for (auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
         std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms))
        if (done()) return true;
    return done();
}

class LogRoll : public ::testing::Test {
protected:
    void SetUp() override {
        root_.write_file(hold_file(), "");
        tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
        options.binary = TLVN_LINK_SMALL_LOG_BINARY;
        port_ = tlvn_harness::start_serving(program_, std::move(options),
                                            [&](std::uint16_t port) { root_.write_config(port); });
        ASSERT_NE(port_, 0) << program_->describe();
        ASSERT_TRUE(tlvn_harness::connect_registered(sender_, port_));
        ASSERT_TRUE(tlvn_harness::connect_registered(bystander_, port_));
    }

    fs::path hold_file() const { return root_.work_dir() / "log_roll.hold"; }
    fs::path held_file() const { return root_.work_dir() / "log_roll.held"; }
    fs::path rolled(int index) const { return root_.user_folder() / ("talverin.log." + std::to_string(index) + ".gz"); }

    // The next numbered command, answered.
    void send_command() {
        ASSERT_TRUE(sender_.send_text(numbered_command(sent_)));
        const std::optional<std::string> reply = sender_.receive_text();
        ASSERT_TRUE(reply == "{}" || reply == R"({"response":"no_data"})") << reply.value_or("(nothing)");
        ++sent_;
    }
    // Sends commands until done, at most enough for several rolls.
    bool send_commands_until(const auto& done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            send_command();
            if (::testing::Test::HasFatalFailure()) return false;
        }
        return done();
    }
    void expect_pong() {
        ASSERT_TRUE(bystander_.send_text("ping"));
        EXPECT_EQ(bystander_.receive_text(), "pong");
    }

    tlvn_harness::TempRoot root_;
    std::optional<tlvn_harness::TlvnLink> program_;
    std::uint16_t port_ = 0;
    WsClient sender_;
    WsClient bystander_;
    int sent_ = 0;
};

TEST_F(LogRoll, RepliesNeverWaitForARollAndEveryRecordIsKeptInOrder) {
    ASSERT_TRUE(send_commands_until([&] { return fs::exists(held_file()); })) << "the log did not roll";
    // The first roll is held once compressed: clients are still answered, and
    // the log rolls again behind it.
    expect_pong();
    const auto two_waiting = [&] { return tlvn_test::waiting_rolls(root_.log_path()).size() == 2; };
    ASSERT_TRUE(send_commands_until(two_waiting)) << "the log did not roll a second time";
    expect_pong();
    const std::vector<fs::path> waiting = tlvn_test::waiting_rolls(root_.log_path());
    const std::string first = tlvn_harness::read_file(waiting[0]);
    const std::string second = tlvn_harness::read_file(waiting[1]);
    EXPECT_FALSE(fs::exists(rolled(0)));

    fs::remove(hold_file());
    ASSERT_TRUE(wait_until([&] { return tlvn_test::waiting_rolls(root_.log_path()).empty(); }))
        << "the rolls were not stored";
    EXPECT_EQ(tlvn_test::gunzip(rolled(1)), first);
    EXPECT_EQ(tlvn_test::gunzip(rolled(0)), second);

    const std::string all = first + second + tlvn_harness::read_file(root_.log_path());
    std::size_t from = 0;
    for (int number = 0; number < sent_; ++number) {
        const std::string mark = "command #" + std::to_string(number) + "# ";
        const auto at = all.find(mark, from);
        ASSERT_NE(at, std::string::npos) << mark << " missing or out of order";
        from = at;
    }
    expect_pong();
}

}  // namespace
}  // namespace tlvn_e2e
