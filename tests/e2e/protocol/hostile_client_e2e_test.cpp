// Clients that misbehave, through the real program: each one loses only its
// own connection, and everybody else is still served.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <sim_standin/server.hpp>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/non_reading_client.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"
#include "tlvn_test/ws_frames.hpp"

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

class HostileClient : public ::testing::Test {
protected:
    void start(std::filesystem::path binary = tlvn_harness::tlvn_link_binary()) {
        tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
        options.binary = std::move(binary);
        start(std::move(options));
    }
    void start(tlvn_harness::LaunchOptions options) {
        port_ = tlvn_harness::start_serving(program_, std::move(options),
                                            [&](std::uint16_t port) { root_.write_config(port); });
        ASSERT_NE(port_, 0) << program_->describe();
    }

    // The program started by prlimit with "--nofile=" + limits ("SOFT:HARD").
    tlvn_harness::LaunchOptions with_descriptor_limit(const std::string& limits) const {
        tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
        options.binary = prlimit;
        options.arguments = {"--nofile=" + limits, tlvn_harness::tlvn_link_binary().string()};
        return options;
    }
    static constexpr const char* prlimit = "/usr/bin/prlimit";

    std::unique_ptr<WsClient> connect() {
        auto client = std::make_unique<WsClient>();
        const tlvn_harness::Upgrade upgrade = client->connect(port_);
        EXPECT_TRUE(upgrade.accepted) << upgrade.status << " " << upgrade.error;
        return client;
    }

    std::size_t warn_records_containing(const std::string& part) {
        std::size_t found = 0;
        for (const std::string& record : tlvn_harness::records_containing(root_.log_path(), part))
            if (record.find("[WARN ]") != std::string::npos) ++found;
        return found;
    }

    tlvn_harness::TempRoot root_;
    std::uint16_t port_ = 0;
    std::optional<tlvn_harness::TlvnLink> program_;
};

TEST_F(HostileClient, AReadBackOfAFolderIsNotAnsweredAndTheConnectionStillServes) {
    start();
    std::filesystem::create_directories(root_.editor_folder() / "DebugAirports" / "DIR_raw.json");
    auto client = connect();
    ASSERT_TRUE(client->send_text("FacilitiesJson:DIR"));
    ASSERT_TRUE(client->send_text("ping"));
    EXPECT_EQ(client->receive_text(), "pong") << "nothing came before it";
    EXPECT_EQ(
        warn_records_containing("cannot read airport dump ../Editor/StreamingAirports/DebugAirports/DIR_raw.json"), 1u);
}

using tlvn_harness::NonReadingClient;

// The user aircraft's data makes each answer to "GetData" large, so that the
// kernel's buffers, which grow to many megabytes for a client that does not
// read, are full after a few thousand commands.
TEST_F(HostileClient, AClientThatNeverReadsIsDisconnectedPastTheCapWhileOthersAreServed) {
    sim_standin::Server standin;
    standin.start();
    tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
    options.binary = TLVN_LINK_SMALL_QUEUE_BINARY;
    options.simconnect_standin = standin.address();
    start(std::move(options));
    auto other = connect();
    std::optional<std::string> user_data;
    for (const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
         user_data.value_or("No Data") == "No Data" && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(20ms)) {
        ASSERT_TRUE(other->send_text("GetData"));
        user_data = other->receive_text();
    }
    ASSERT_NE(user_data.value_or("No Data"), "No Data") << program_->describe();
    NonReadingClient hog(port_);
    ASSERT_TRUE(other->send_text("ping"));
    ASSERT_EQ(other->receive_text(), "pong");

    // Bounded, so that a program that never lets go fails instead of hanging.
    constexpr int most = 2'000'000;
    int sent = 0;
    while (sent < most && hog.send("GetData")) ++sent;
    EXPECT_LT(sent, most) << "the program never dropped the client";
    EXPECT_FALSE(hog.stalled()) << "a write made no headway after " << sent << " commands";

    ASSERT_TRUE(other->send_text("ping"));
    EXPECT_EQ(other->receive_text(), "pong");
    EXPECT_EQ(warn_records_containing("disconnected: more than 262144 bytes waiting to be sent to it"), 1u);
    EXPECT_TRUE(program_->running());
}

// A client that sends the first part of a text as a frame of its own and
// holds back the rest; a ping after it tells when the program has read it.
class HoldingClient {
public:
    explicit HoldingClient(std::uint16_t port) {
        ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/sim_data");
    }

    // Sends the part and the ping; true once the pong came, false when the
    // connection ended first.
    bool hold(std::size_t part) {
        using tlvn_test::Opcode;
        const std::string frames = tlvn_test::client_frame(Opcode::text, std::string(part, 'x'), false) +
                                   tlvn_test::client_frame(Opcode::ping, "");
        boost::system::error_code error;
        asio::write(ws_.next_layer(), asio::buffer(frames), error);
        return !error && read_some() == std::string("\x8a\x00", 2);
    }

    // True when the connection has ended without a close frame from the
    // program; false while it is open.
    bool dropped() {
        ws_.next_layer().non_blocking(true);
        std::array<char, 16> byte{};
        boost::system::error_code error;
        const std::size_t got = ws_.next_layer().read_some(asio::buffer(byte), error);
        return got == 0 && (error == asio::error::eof || error == asio::error::connection_reset);
    }

private:
    // What the program sends next, the pong's two bytes at most; nothing
    // when the connection ends or a generous while passes.
    std::string read_some() {
        std::array<char, 2> pong{};
        std::optional<std::size_t> got;
        asio::async_read(ws_.next_layer(), asio::buffer(pong),
                         [&](boost::system::error_code error, std::size_t size) { got = error ? 0 : size; });
        io_.restart();
        io_.run_for(tlvn_harness::default_wait);
        return std::string(pong.data(), got.value_or(0));
    }

    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
};

// Five parts fit the test build's budget of 4 MiB, a sixth does not: each
// part past the budget costs the oldest holder its connection, a connection
// ended without a close frame (which the client sees as 1006).
TEST_F(HostileClient, ClientsHoldingUnfinishedTextsPastTheBudgetLoseTheirConnectionsWhileOthersAreServed) {
    start(TLVN_LINK_SMALL_QUEUE_BINARY);
    auto bystander = connect();
    constexpr std::size_t part = 768 * 1024;
    constexpr int holders = 8;
    constexpr int fitting = 5;
    std::vector<std::unique_ptr<HoldingClient>> holding;
    for (int i = 0; i < holders; ++i) {
        holding.push_back(std::make_unique<HoldingClient>(port_));
        EXPECT_TRUE(holding.back()->hold(part)) << i;
        ASSERT_TRUE(bystander->send_text("ping"));
        EXPECT_EQ(bystander->receive_text(), "pong") << i;
    }
    const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
    for (int i = 0; i < holders - fitting; ++i)
        while (!holding[i]->dropped() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(10ms);
    for (int i = 0; i < holders; ++i) EXPECT_EQ(holding[i]->dropped(), i < holders - fitting) << i;
    EXPECT_EQ(warn_records_containing(" disconnected: more than 4194304 bytes being received from or waiting to be "
                                      "sent to all clients, 786432 of them from it and 0 to it, the most of any"),
              3u);
    EXPECT_TRUE(program_->running());
}

// Connections that send the start of an upgrade request and then one byte a
// second, from a thread of their own, until destroyed.
class TricklingFlood {
public:
    TricklingFlood(std::uint16_t port, int connections) {
        const std::string start = "GET /sim_data HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Trickle: ";
        for (int i = 0; i < connections; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ADD_FAILURE() << "connection " << i << " failed";
                if (fd >= 0) ::close(fd);
                break;
            }
            (void)::send(fd, start.data(), start.size(), MSG_NOSIGNAL);
            fds_.push_back(fd);
        }
        trickler_ = std::thread([this] {
            while (!stop_) {
                for (const int fd : fds_) (void)::send(fd, "x", 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                for (int i = 0; i < 10 && !stop_; ++i) std::this_thread::sleep_for(100ms);
            }
        });
    }
    ~TricklingFlood() {
        stop_ = true;
        trickler_.join();
        for (const int fd : fds_) ::close(fd);
    }
    TricklingFlood(const TricklingFlood&) = delete;
    TricklingFlood& operator=(const TricklingFlood&) = delete;

    // Waits until the program has ended at least this many of them.
    bool wait_until_ended(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        while (ended() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

private:
    std::size_t ended() {
        std::vector<pollfd> polled;
        for (const int fd : fds_) polled.push_back({fd, POLLIN | POLLRDHUP, 0});
        (void)::poll(polled.data(), polled.size(), 0);
        std::size_t found = 0;
        for (const pollfd& entry : polled) found += entry.revents != 0 ? 1 : 0;
        return found;
    }

    std::vector<int> fds_;
    std::atomic<bool> stop_ = false;
    std::thread trickler_;
};

// The program with a descriptor limit of 256, set on it as it starts, and
// the simulator stand-in with its fixture airports.
class DescriptorFlood : public HostileClient {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(prlimit)) GTEST_SKIP() << prlimit << " is missing";
        standin_.start();
        tlvn_harness::LaunchOptions options = with_descriptor_limit("256:256");
        options.simconnect_standin = standin_.address();
        start(std::move(options));
    }

    // Asks for ZZTS and waits until the load is reported.
    void load_airport(WsClient& client) {
        ASSERT_TRUE(client.send_text("LoadFacilitiesData:ZZTS"));
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        std::optional<std::string> reply;
        do {
            std::this_thread::sleep_for(20ms);
            ASSERT_TRUE(client.send_text("GetFacilitiesData"));
            reply = client.receive_text();
        } while (reply == "NO_FACILITY_DATA_READY" && std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(reply, "FacilitiesDataReady") << program_->describe();
        const std::string airport = tlvn_harness::read_file(root_.user_folder() / "GeneratedAirports" / "ZZTS.json");
        EXPECT_NE(airport.find(R"("icaoId":"ZZTS")"), std::string::npos) << airport.substr(0, 200);
    }

    static void expect_pong(WsClient& client) {
        ASSERT_TRUE(client.send_text("ping"));
        EXPECT_EQ(client.receive_text(), "pong");
    }

    sim_standin::Server standin_{sim_standin::ServerOptions{0, "127.0.0.1", TLVN_AIRPORTS_DIR}};
};

TEST_F(DescriptorFlood, TricklingUpgradesNeitherKeepAClientOutNorStopAnAirportLoad) {
    auto early = connect();
    expect_pong(*early);
    TricklingFlood flood(port_, 1000);
    // The program keeps only the newest few waiting; once it has let go of
    // the rest, the next connection is the newest.
    ASSERT_TRUE(flood.wait_until_ended(800));

    auto late = connect();
    expect_pong(*late);
    load_airport(*early);
    expect_pong(*early);
    EXPECT_TRUE(program_->running());
}

TEST_F(DescriptorFlood, ConnectionsPastTheBoundAreClosedAtOnceAndAnAirportLoadStillWritesItsFile) {
    auto early = connect();
    std::vector<std::unique_ptr<WsClient>> flood;
    // Bounded, so that a program that never closes one fails instead of
    // taking every descriptor.
    while (flood.size() < 256) {
        auto client = std::make_unique<WsClient>();
        if (!client->connect(port_).accepted) break;
        flood.push_back(std::move(client));
    }
    EXPECT_LT(flood.size(), 256u) << "no connection was closed at the bound";
    load_airport(*early);
    expect_pong(*early);
    expect_pong(*flood.back());
    EXPECT_EQ(warn_records_containing("closed 1 new connection(s) at once: "), 1u);
    EXPECT_TRUE(program_->running());
}

// The connection bound follows the descriptor limit, so the program starts by
// raising its soft limit as far as the hard one allows.
TEST_F(HostileClient, TheProgramRaisesItsSoftDescriptorLimitToTheHardOne) {
    if (!std::filesystem::exists(prlimit)) GTEST_SKIP() << prlimit << " is missing";
    start(with_descriptor_limit("256:4096"));
    const std::string limits = tlvn_harness::read_file("/proc/" + std::to_string(program_->pid()) + "/limits");
    EXPECT_TRUE(std::regex_search(limits, std::regex(R"(Max open files +4096 +4096 )"))) << limits;
}

}  // namespace
}  // namespace tlvn_e2e
