// The command protocol and the WebSocket endpoint of the real program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/ports.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/test_builds.hpp"
#include "support/ws_client.hpp"

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

// Fixture that starts the program once per test through start_serving, whose callback writes the
// port it is handed into the configuration; derived fixtures change only what options() returns.
class Protocol : public ::testing::Test {
protected:
    void SetUp() override {
        // options() is called from SetUp, after construction, so an override such as HeldMonitor's
        // is the one used; a port of zero means the program did not come up, and the assertion
        // stops the test with the program's description.
        port_ = tlvn_harness::start_serving(program_, options(), [&](std::uint16_t port) { root_.write_config(port); });
        ASSERT_NE(port_, 0) << program_->describe();
    }

    virtual tlvn_harness::LaunchOptions options() const { return tlvn_harness::LaunchOptions::in(root_); }

    // A client connected to the program; a failed upgrade fails the test.
    std::unique_ptr<WsClient> connect(const tlvn_harness::UpgradeOptions& options = {}) {
        auto client = std::make_unique<WsClient>();
        const tlvn_harness::Upgrade upgrade = client->connect(port_, options);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; the client is returned either way, so later sends on a refused
        // connection fail the test where they happen.
        EXPECT_TRUE(upgrade.accepted) << upgrade.status << " " << upgrade.error;
        return client;
    }

    tlvn_harness::TempRoot root_;
    std::uint16_t port_ = 0;
    std::optional<tlvn_harness::TlvnLink> program_;
};

TEST_F(Protocol, PlainCommandsAreAnswered) {
    auto client = connect();
    // Each reply is read before the next command is sent, so a wrong reply is reported against the
    // command that drew it.
    for (const auto& [command, reply] : std::vector<std::pair<std::string, std::string>>{
             {"ping", "pong"}, {"GetData", "No Data"}, {"GetFacilitiesData", "NO_FACILITY_DATA_READY"}}) {
        ASSERT_TRUE(client->send_text(command));
        EXPECT_EQ(client->receive_text(), reply) << command;
    }
}

TEST_F(Protocol, NearMissesAreBadRequestsWithALineOnStandardOutput) {
    auto client = connect();
    // "Ping" differs only in case and "ping " only by a trailing space; neither is taken as the
    // command, and both draw the bad-request reply.
    for (const std::string text : {"Ping", "ping "}) {
        ASSERT_TRUE(client->send_text(text));
        EXPECT_EQ(client->receive_text(), "bad request - ignored") << text;
    }
    // Standard output has a writer of its own: the lines follow the replies.
    const std::string last = "Illegal message seen: ping , returning bad request message\n";
    // Only the later line is waited for; checking both afterwards relies on the lines being
    // printed in the order the texts were sent.
    const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
    while (program_->standard_output().find(last) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    const std::string printed = program_->standard_output();
    EXPECT_NE(printed.find("Illegal message seen: Ping, returning bad request message\n"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find(last), std::string::npos) << printed;
}

TEST_F(Protocol, BinaryMessagesAndFrequencyTextsGetNoReply) {
    auto client = connect();
    ASSERT_TRUE(client->send_binary("ping"));
    // None of these texts draws a reply, just as the binary frame before them does not.
    for (const char* text : {"SetFrequency:121", "xSetFrequency:121", "LoadFacilitiesData:SetFrequency:1"})
        ASSERT_TRUE(client->send_text(text));
    // The final ping is the marker: replies to one client come back in order, so "pong" being the
    // next thing received shows none of the earlier messages was answered.
    ASSERT_TRUE(client->send_text("ping"));
    EXPECT_EQ(client->receive_text(), "pong") << "nothing came before the reply to the last ping";
}

// The test build of the program, whose monitor holds a command it has read
// while "monitor.hold" exists in the working folder.
class HeldMonitor : public Protocol {
protected:
    tlvn_harness::LaunchOptions options() const override {
        tlvn_harness::LaunchOptions launch = tlvn_harness::LaunchOptions::in(root_);
        launch.binary = held_monitor_binary();
        return launch;
    }

    // The test build holds a command while this file exists and writes "monitor.held" once it is
    // holding one; release removes the hold file so the held command can finish.
    void hold() const { std::ofstream(root_.work_dir() / "monitor.hold").put('\n'); }
    void release() const { std::filesystem::remove(root_.work_dir() / "monitor.hold"); }
    // True once the monitor holds a command.
    bool wait_until_held() const {
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        while (!std::filesystem::exists(root_.work_dir() / "monitor.held")) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
};

TEST_F(HeldMonitor, AnotherClientIsAnsweredOnlyAfterTheHandedOverCommand) {
    auto first = connect();
    auto second = connect();
    // The status command first shows that a JSON command is answered with "{}" when nothing is
    // held.
    ASSERT_TRUE(first->send_text(R"({"command":"status"})"));
    EXPECT_EQ(first->receive_text(), "{}");

    hold();
    ASSERT_TRUE(first->send_text(R"({"command":"set_frequency","frequency":121})"));
    ASSERT_TRUE(wait_until_held());
    ASSERT_TRUE(second->send_text("ping"));
    // While the monitor holds the first client's command, the second client's ping stays
    // unanswered for 200 ms, and its pong arrives only after the held command's reply.
    second->expect_nothing_within(200ms);
    release();
    EXPECT_EQ(first->receive_text(), R"({"response":"no_data"})");
    EXPECT_EQ(second->receive_text(), "pong");
}

// What was queued for a client before its command reaches it while the
// monitor holds that command: a burst, so that the last replies are still
// queued when the command's handler begins to wait.
TEST_F(HeldMonitor, WhatCameBeforeTheCommandIsDeliveredWhileItIsHandedOver) {
    auto client = connect();
    hold();
    constexpr int pings = 500;
    // The hold is set before any text is sent, so the command is held as soon as the monitor reads
    // it, and the 500 pongs queued ahead of it are still pending when it is.
    for (int n = 0; n < pings; ++n) ASSERT_TRUE(client->send_text("ping"));
    ASSERT_TRUE(client->send_text(R"({"command":"status"})"));
    ASSERT_TRUE(wait_until_held());
    // Every pong must arrive while the command is still held; the command's own reply "{}" can
    // come only after release.
    for (int n = 0; n < pings; ++n) ASSERT_EQ(client->receive_text(), "pong") << n;
    release();
    EXPECT_EQ(client->receive_text(), "{}");
}

// No simulator: the collector ended at its failed open, so nothing will ever
// take an AI request. None of them may hold the program.
TEST_F(Protocol, AiRequestsWithoutASimulatorHoldNothing) {
    std::vector<std::unique_ptr<WsClient>> clients;
    for (int c = 0; c < 5; ++c) clients.push_back(connect());
    // Five clients with two requests each make ten AI requests, and at least nine of them must
    // leave a "no simulator connection" record; each client's ping and the late connection then
    // show that the program still serves.
    for (int n = 0; n < 2; ++n)
        for (auto& client : clients) ASSERT_TRUE(client->send_text("RequestAIInfoData:" + std::to_string(n + 1)));
    for (auto& client : clients) {
        ASSERT_TRUE(client->send_text("ping"));
        EXPECT_EQ(client->receive_text(), "pong");
    }
    auto late = connect();
    ASSERT_TRUE(late->send_text("ping"));
    EXPECT_EQ(late->receive_text(), "pong");
    EXPECT_GE(tlvn_harness::records_containing(root_.log_path(), "RequestAIInfoData: no simulator connection").size(),
              9u);
    // Quit still ends the program with code zero after requests that nothing took.
    ASSERT_TRUE(late->send_text("Quit"));
    EXPECT_EQ(program_->wait_for_exit(), 0) << program_->describe();
}

// Start-up reads the configuration once, before the server accepts: a file
// changed from then on is read only by a reload.
TEST_F(Protocol, AReloadOfAConfigurationReplacedByAFolderKeepsTheProgramRunning) {
    auto client = connect();
    // A folder in place of the configuration file makes the reload's read fail; the loop waits for
    // the record saying the current keys are kept, and fails the test with the program's
    // description once the deadline passes.
    std::filesystem::remove(root_.config_path());
    std::filesystem::create_directory(root_.config_path());
    ASSERT_TRUE(client->send_text("KeyBindReload"));
    const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
    while (tlvn_harness::records_containing(root_.log_path(), "keeping the current keys").empty()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << program_->describe();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(client->send_text("ping"));
    EXPECT_EQ(client->receive_text(), "pong");
    EXPECT_TRUE(program_->running());
}

TEST_F(Protocol, QuitEndsTheProgramWithExitCodeZero) {
    auto client = connect();
    ASSERT_TRUE(client->send_text("Quit"));
    EXPECT_EQ(program_->wait_for_exit(), 0) << program_->describe();
}

TEST_F(Protocol, EachClientGetsOnlyItsOwnReplies) {
    auto first = connect();
    auto second = connect();
    ASSERT_TRUE(first->send_text("ping"));
    ASSERT_TRUE(second->send_text("GetData"));
    EXPECT_EQ(first->receive_text(), "pong");
    EXPECT_EQ(second->receive_text(), "No Data");
    ASSERT_TRUE(second->send_text("GetFacilitiesData"));
    EXPECT_EQ(second->receive_text(), "NO_FACILITY_DATA_READY");
    // Neither "No Data" nor "NO_FACILITY_DATA_READY" may reach the first client; it must stay
    // silent for 200 ms.
    first->expect_nothing_within(200ms);
}

// A reply that follows another one goes out at once instead of waiting for
// the client's acknowledgement of the first.
TEST_F(Protocol, AcceptedConnectionsSendWithoutDelay) {
    auto first = connect();
    auto second = connect();
    for (WsClient* client : {first.get(), second.get()}) {
        // The program's socket is looked up by the program's pid, its listening port and the
        // client's local port; an empty optional means it was not found.
        const std::optional<bool> no_delay =
            tlvn_harness::accepted_no_delay(program_->pid(), port_, client->local_port());
        ASSERT_TRUE(no_delay.has_value()) << "the program's socket was not found";
        EXPECT_TRUE(*no_delay);
    }
}

TEST_F(Protocol, ABurstIsAnsweredInOrder) {
    auto client = connect();
    // Six commands, including one bad request, sent in five rounds make 30 texts, all sent before
    // any reply is read; reading them back in the same order fails at the first reply that is
    // missing or out of place.
    const std::vector<std::pair<std::string, std::string>> burst = {
        {"ping", "pong"},
        {"GetData", "No Data"},
        {"GetFacilitiesData", "NO_FACILITY_DATA_READY"},
        {"Ping", "bad request - ignored"},
        {"ping", "pong"},
        {"GetData", "No Data"},
    };
    for (int round = 0; round < 5; ++round)
        for (const auto& [command, reply] : burst) ASSERT_TRUE(client->send_text(command));
    for (int round = 0; round < 5; ++round)
        for (const auto& [command, reply] : burst) ASSERT_EQ(client->receive_text(), reply) << round << " " << command;
}

// The request ends without the blank line that closes the headers, so cases can append a header
// such as Origin; http_exchange is given the request with the final "\r\n" added.
const std::string upgrade_request =
    "GET /sim_data HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
    "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";

// Replaces only the first occurrence of from, which must occur in request.
std::string with_replaced(std::string request, const std::string& from, const std::string& to) {
    request.replace(request.find(from), from.size(), to);
    return request;
}

TEST_F(Protocol, RequestsThatAreNoUpgradeOfSimDataAreRefused) {
    struct Case {
        std::string what;
        std::string request;
        std::string status_line;
    };
    // Only the status line's prefix is compared, such as the 13 characters of "HTTP/1.1 426 ", so
    // the reason phrase and the headers may be anything; the loopback Origin is accepted while a
    // foreign one gets 403.
    const std::vector<Case> cases = {
        {"as it is", upgrade_request, "HTTP/1.1 101 "},
        {"no key", with_replaced(upgrade_request, "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n", ""),
         "HTTP/1.1 400 "},
        {"version 12", with_replaced(upgrade_request, "Version: 13", "Version: 12"), "HTTP/1.1 426 "},
        {"other path", with_replaced(upgrade_request, "/sim_data", "/other"), "HTTP/1.1 404 "},
        {"foreign origin", upgrade_request + "Origin: https://example.com\r\n", "HTTP/1.1 403 "},
        {"loopback origin", upgrade_request + "Origin: http://localhost:8080\r\n", "HTTP/1.1 101 "},
    };
    for (const Case& c : cases) {
        // Each case opens a connection of its own, so a refused request cannot affect the next
        // case.
        const std::string answer = tlvn_harness::http_exchange(port_, c.request + "\r\n");
        EXPECT_EQ(answer.substr(0, c.status_line.size()), c.status_line) << c.what << "\n" << answer;
    }
}

TEST_F(Protocol, AWebSocketClientFromALoopbackPageIsServed) {
    auto client = connect({.headers = {{"Origin", "http://127.0.0.1:5173"}}});
    ASSERT_TRUE(client->send_text("ping"));
    EXPECT_EQ(client->receive_text(), "pong");
    WsClient foreign;
    const tlvn_harness::Upgrade refused = foreign.connect(port_, {.headers = {{"Origin", "https://example.com"}}});
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.status, 403);
}

}  // namespace
}  // namespace tlvn_e2e
