// The command protocol and the WebSocket endpoint of the real program.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/ports.hpp"
#include "support/temp_root.hpp"
#include "support/ws_client.hpp"

namespace tlvn_e2e {
namespace {

class Protocol : public ::testing::Test {
protected:
    void SetUp() override {
        root_.write_config(port_);
        program_.emplace(LaunchOptions::in(root_));
        ASSERT_TRUE(program_->wait_until_accepting(port_)) << program_->describe();
    }

    // A client connected to the program; a failed upgrade fails the test.
    std::unique_ptr<WsClient> connect(const UpgradeOptions& options = {}) {
        auto client = std::make_unique<WsClient>();
        const Upgrade upgrade = client->connect(port_, options);
        EXPECT_TRUE(upgrade.accepted) << upgrade.status << " " << upgrade.error;
        return client;
    }

    TempRoot root_;
    std::uint16_t port_ = free_tcp_port();
    std::optional<TlvnLink> program_;
};

TEST_F(Protocol, PlainCommandsAreAnswered) {
    auto client = connect();
    for (const auto& [command, reply] : std::vector<std::pair<std::string, std::string>>{
             {"ping", "pong"}, {"GetData", "No Data"}, {"GetFacilitiesData", "NO_FACILITY_DATA_READY"}}) {
        ASSERT_TRUE(client->send_text(command));
        EXPECT_EQ(client->receive_text(), reply) << command;
    }
}

TEST_F(Protocol, NearMissesAreBadRequestsWithALineOnStandardOutput) {
    auto client = connect();
    for (const std::string text : {"Ping", "ping "}) {
        ASSERT_TRUE(client->send_text(text));
        EXPECT_EQ(client->receive_text(), "bad request - ignored") << text;
    }
    const std::string printed = program_->standard_output();
    EXPECT_NE(printed.find("Illegal message seen: Ping, returning bad request message\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Illegal message seen: ping , returning bad request message\n"), std::string::npos) << printed;
}

TEST_F(Protocol, BinaryMessagesAndFrequencyTextsGetNoReply) {
    auto client = connect();
    ASSERT_TRUE(client->send_binary("ping"));
    for (const char* text : {"SetFrequency:121", "xSetFrequency:121", "LoadFacilitiesData:SetFrequency:1"})
        ASSERT_TRUE(client->send_text(text));
    ASSERT_TRUE(client->send_text("ping"));
    EXPECT_EQ(client->receive_text(), "pong") << "nothing came before the reply to the last ping";
}

TEST_F(Protocol, JsonCommandsWaitForTheCommandMonitor) {
    auto first = connect();
    auto second = connect();
    ASSERT_TRUE(first->send_text(R"({"command":"status"})"));
    EXPECT_EQ(first->receive_text(), "{}");

    // The monitor has just finished a command, so it takes the next one no
    // sooner than its 500 ms pause; the second client's ping, sent while that
    // command waits, is answered only after it.
    ASSERT_TRUE(first->send_text(R"({"command":"set_frequency","frequency":121})"));
    std::this_thread::sleep_for(200ms);  // lets the command reach the program first
    const auto ping_sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(second->send_text("ping"));
    EXPECT_EQ(second->receive_text(), "pong");
    const auto waited = std::chrono::steady_clock::now() - ping_sent;
    EXPECT_EQ(first->receive_text(), R"({"response":"no_data"})");
    EXPECT_GE(waited, 100ms) << "the ping was answered while the command was still handed over";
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
    first->expect_nothing_within(200ms);
}

TEST_F(Protocol, ABurstIsAnsweredInOrder) {
    auto client = connect();
    const std::vector<std::pair<std::string, std::string>> burst = {
        {"ping", "pong"},   {"GetData", "No Data"}, {"GetFacilitiesData", "NO_FACILITY_DATA_READY"},
        {"Ping", "bad request - ignored"}, {"ping", "pong"}, {"GetData", "No Data"},
    };
    for (int round = 0; round < 5; ++round)
        for (const auto& [command, reply] : burst) ASSERT_TRUE(client->send_text(command));
    for (int round = 0; round < 5; ++round)
        for (const auto& [command, reply] : burst) ASSERT_EQ(client->receive_text(), reply) << round << " " << command;
}

const std::string upgrade_request =
    "GET /sim_data HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
    "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";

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
        const std::string answer = http_exchange(port_, c.request + "\r\n");
        EXPECT_EQ(answer.substr(0, c.status_line.size()), c.status_line) << c.what << "\n" << answer;
    }
}

TEST_F(Protocol, AWebSocketClientFromALoopbackPageIsServed) {
    auto client = connect({.headers = {{"Origin", "http://127.0.0.1:5173"}}});
    ASSERT_TRUE(client->send_text("ping"));
    EXPECT_EQ(client->receive_text(), "pong");
    WsClient foreign;
    const Upgrade refused = foreign.connect(port_, {.headers = {{"Origin", "https://example.com"}}});
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.status, 403);
}

}  // namespace
}  // namespace tlvn_e2e
