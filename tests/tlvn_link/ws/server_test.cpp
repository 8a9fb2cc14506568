#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <stdexcept>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#ifndef _WIN32
#include <sys/socket.h>
#endif

#include "forwarder.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/ws/server.hpp"
#include "tlvn_test/hand_off_reset.hpp"
#include "tlvn_test/read_file.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace fs = std::filesystem;
using asio::ip::tcp;
using namespace std::chrono_literals;

namespace tlvn_link::ws {
namespace {

constexpr auto generous = 60s;

// A WebSocket client whose every step waits at most a generous while.
class Client {
public:
    // A receive buffer size keeps what the kernel takes in for a client that
    // does not read small.
    explicit Client(std::uint16_t port, std::optional<int> receive_buffer = std::nullopt) {
        ws_.next_layer().open(tcp::v4());
        if (receive_buffer) ws_.next_layer().set_option(asio::socket_base::receive_buffer_size(*receive_buffer));
        ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/sim_data");
    }

    void send(std::string_view text, bool as_text = true) {
        ws_.text(as_text);
        ws_.write(asio::buffer(text));
    }
    // False once the connection is gone.
    bool try_send(std::string_view text) {
        beast::error_code error;
        ws_.text(true);
        ws_.write(asio::buffer(text), error);
        return !error;
    }
    void ping() { ws_.ping({}); }

    // The next message, or nothing when none came in time.
    std::optional<std::string> receive() {
        beast::flat_buffer buffer;
        std::optional<std::string> got;
        ws_.async_read(buffer, [&](beast::error_code error, std::size_t) {
            if (!error) got = beast::buffers_to_string(buffer.data());
        });
        run();
        return got;
    }

    // The close handshake: our close frame, then the server's.
    bool close() {
        bool closed = false;
        ws_.async_close(websocket::close_code::normal, [&](beast::error_code error) { closed = !error; });
        run();
        return closed;
    }

    // Ends the TCP connection without a close frame.
    void drop() { ws_.next_layer().close(); }

private:
    void run() {
        io_.restart();
        io_.run_for(generous);
    }

    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
};

using tlvn_test::read_file;

// The server on a free port with its own ClientMap, logging to a folder named
// after the test in the working folder, so that a death test's child logs
// where its parent looks.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tlvn_test::reset_hand_off_state();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::current_path() / (std::string("tlvn_ws_server_") + test->test_suite_name() + "_" + test->name());
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        logging::testing::reset();
        const auto error = logging::set_up(folder_ / "talverin.log");
        ASSERT_FALSE(error.has_value()) << *error;

        tcp::acceptor acceptor = listen(pool_.get_executor(), 0);
        port_ = acceptor.local_endpoint().port();
        asio::co_spawn(pool_, serve(std::move(acceptor), clients_, rules()), asio::detached);
    }
    void TearDown() override {
        pool_.stop();
        pool_.join();
        logging::testing::reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        tlvn_test::reset_hand_off_state();
    }

    virtual ConnectionRules rules() const { return program_rules(); }

    std::size_t registered() { return clients_->lock_blocking()->size(); }

    std::string only_client_id() {
        const ClientMap::Locked clients = clients_->lock_blocking();
        return clients->size() == 1 ? clients->begin()->first : std::string();
    }

    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }

    // Waits until the registry holds count clients.
    bool wait_for_registered(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + generous;
        while (registered() != count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::string log() const { return read_file(folder_ / "talverin.log"); }

    std::shared_ptr<ClientMap> clients_ = ClientMap::create();
    asio::thread_pool pool_{2};
    std::uint16_t port_ = 0;
    fs::path folder_;
};

TEST_F(ServerTest, ACloseHandshakeDeregistersTheClientQuietly) {
    Client client(port_);
    client.send("ping", false);  // binary: no reply
    client.send("ping");
    EXPECT_EQ(client.receive(), "pong");
    EXPECT_EQ(registered(), 1u);
    EXPECT_TRUE(client.close());
    EXPECT_TRUE(wait_for_registered(0));
    EXPECT_EQ(log(), "") << "neither the receive nor the send side reports anything";
}

TEST_F(ServerTest, ABrokenConnectionLeavesThroughTheReceiveErrorRecord) {
    Client client(port_);
    client.send("ping");
    ASSERT_EQ(client.receive(), "pong");
    client.drop();
    EXPECT_TRUE(wait_for_registered(0));
    const std::string records = log();
    EXPECT_NE(records.find("[WARN ] <tlvn_link::ws:"), std::string::npos) << records;
    EXPECT_NE(records.find(">:error receiving message for id "), std::string::npos) << records;
    EXPECT_NE(records.find("): "), std::string::npos) << records;
}

TEST_F(ServerTest, BroadcastsReachEveryClientOnceAndRepliesOnlyTheirSender) {
    Client first(port_);
    Client second(port_);
    ASSERT_TRUE(wait_for_registered(2));
    first.send("ping");
    ASSERT_EQ(first.receive(), "pong");
    broadcast_blocking(*clients_, "broadcast");
    EXPECT_EQ(first.receive(), "broadcast");
    EXPECT_EQ(second.receive(), "broadcast");
    second.send("GetData");
    EXPECT_EQ(second.receive(), "No Data") << "the first client's pong never reached the second";
}

TEST_F(ServerTest, ABurstIsAnsweredInOrder) {
    Client client(port_);
    for (const char* text : {"ping", "GetData", "GetFacilitiesData", "SetFrequency:1", "ping"}) client.send(text);
    for (const std::string reply : {"pong", "No Data", "NO_FACILITY_DATA_READY", "pong"})
        ASSERT_EQ(client.receive(), reply);
}

TEST_F(ServerTest, MessagesAreHandledWhileTheSimulatorNeverOpened) {
    state::SIM_QUIT.set();
    Client client(port_);
    client.ping();
    client.send("ping");
    EXPECT_EQ(client.receive(), "pong");
}

TEST_F(ServerTest, ASendErrorIsOneWarnRecordAndSuccessNone) {
    log_send_error({});
    EXPECT_EQ(log(), "");
    const auto error = make_error_code(asio::error::broken_pipe);
    log_send_error(error);
    const std::string records = log();
    EXPECT_EQ(records.find("[WARN ] <tlvn_link::ws:"), 30u) << records;
    EXPECT_NE(records.find(">:error sending websocket msg: " + error.message() + "\r\n"), std::string::npos) << records;
}

#ifndef _WIN32
// A listening socket shut down for reading fails every accept for good.
TEST_F(ServerTest, AServerWhoseAcceptingFailsWritesTheServerErrorRecordAndEnds) {
    tcp::acceptor acceptor = listen(pool_.get_executor(), 0);
    const auto handle = acceptor.native_handle();
    const auto ended = std::make_shared<std::promise<void>>();
    asio::co_spawn(pool_, serve(std::move(acceptor), clients_), [ended](std::exception_ptr) { ended->set_value(); });
    ASSERT_EQ(::shutdown(handle, SHUT_RD), 0);
    ASSERT_EQ(ended->get_future().wait_for(generous), std::future_status::ready);
    const std::string records = log();
    EXPECT_EQ(records.find("[ERROR] <tlvn_link::ws:"), 30u) << records;
    EXPECT_NE(records.find(">:server error: " + make_error_code(asio::error::invalid_argument).message() + "\r\n"),
              std::string::npos)
        << records;
}
#endif

// Once the simulator had connected and has quit, any item a client sends
// ends the process with exit code 0 after the two warn records; the item
// itself is not handled. The child's standard output goes to a file, where
// a handled text that is no command would be reported.
TEST_F(ServerTest, AnyItemEndsTheProcessOnceTheSimulatorIsLost) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::pair<const char*, std::function<void(Client&)>>> items = {
        {"text", [](Client& c) { c.send("Quit-like text"); }},
        {"binary", [](Client& c) { c.send("ping", false); }},
        {"ping", [](Client& c) { c.ping(); }},
        {"close", [](Client& c) { (void)c.close(); }},
    };
    const fs::path stdout_path = folder_ / "stdout.txt";
    for (const auto& [kind, send] : items) {
        EXPECT_EXIT(
            {
                (void)std::freopen(stdout_path.string().c_str(), "w", stdout);
                Client client(port_);
                state::SIM_CONNECTED.set();
                state::SIM_QUIT.set();
                send(client);
                std::this_thread::sleep_for(generous);
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(0), "")
            << kind;
        const std::string records = log();
        EXPECT_NE(records.find(">:" + std::string(53, '_') + "\r\n"), std::string::npos) << kind << records;
        EXPECT_NE(records.find(">:************** Connection with sim has been lost, shutting down in 1 seconds\r\n"),
                  std::string::npos)
            << kind;
        EXPECT_TRUE(fs::exists(stdout_path)) << kind;
        EXPECT_EQ(read_file(stdout_path).find("Illegal message seen"), std::string::npos)
            << kind << ": the item was handled";
    }
}

// Rules small enough to reach in a test, and a handler that fails on "throw".
class TightServerTest : public ServerTest {
protected:
    static constexpr std::size_t cap = 16 * 1024;
    static constexpr auto upgrade_limit = 300ms;

    ConnectionRules rules() const override {
        ConnectionRules tight;
        tight.upgrade_time_limit = upgrade_limit;
        tight.queue_byte_cap = cap;
        tight.handle = [](const Message& message, const std::string& id, ClientMap& map) -> asio::awaitable<void> {
            if (message.payload == "throw") throw std::runtime_error("handler failed for the test");
            co_await handle_client_message(message, id, map);
        };
        return tight;
    }
};

TEST_F(TightServerTest, AHandlerThatThrowsEndsOnlyItsConnectionWithOneRecord) {
    Client other(port_);
    ASSERT_TRUE(wait_for_registered(1));
    Client failing(port_);
    ASSERT_TRUE(wait_for_registered(2));
    failing.send("ping");
    ASSERT_EQ(failing.receive(), "pong");
    failing.send("throw");
    failing.send("ping");
    EXPECT_EQ(failing.receive(), std::nullopt) << "the connection ends with the close handshake, unanswered";
    ASSERT_TRUE(wait_for_registered(1));
    other.send("ping");
    EXPECT_EQ(other.receive(), "pong");

    const std::string records = log();
    EXPECT_EQ(count(records, "[WARN ] <tlvn_link::ws:"), 1u) << records;
    EXPECT_EQ(count(records, " ended by an error: handler failed for the test\r\n"), 1u) << records;
    EXPECT_EQ(count(records, ">:connection "), 1u) << records;
    EXPECT_EQ(records.find(only_client_id()), std::string::npos) << "the record names the failed client, not the other";
}

TEST_F(TightServerTest, AClientThatDoesNotReadIsDisconnectedPastTheCap) {
    Client reader(port_);
    ASSERT_TRUE(wait_for_registered(1));
    Client hog(port_, 4096);
    ASSERT_TRUE(wait_for_registered(2));
    // Bounded, so that a server that never gives up fails instead of hanging.
    int sent = 0;
    while (sent < 2'000'000 && hog.try_send("GetData")) ++sent;
    EXPECT_LT(sent, 2'000'000) << "the server never dropped the client";
    EXPECT_TRUE(wait_for_registered(1));
    reader.send("ping");
    EXPECT_EQ(reader.receive(), "pong");

    const std::string records = log();
    EXPECT_EQ(count(records, "[WARN ] <tlvn_link::ws:"), 1u) << records;
    EXPECT_EQ(count(records, " disconnected: more than 16384 bytes waiting to be sent to it\r\n"), 1u) << records;
}

TEST_F(TightServerTest, AnUpgradeThatDoesNotFinishInTimeLosesItsConnection) {
    asio::io_context io;
    tcp::socket trickle(io);
    trickle.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port_));
    asio::write(trickle, asio::buffer(std::string_view("GET /sim_data HTTP/1.1\r\nHost: 127.0")));
    char byte = 0;
    beast::error_code ended;
    trickle.async_read_some(asio::buffer(&byte, 1), [&](beast::error_code error, std::size_t) { ended = error; });
    io.run_for(generous);
    EXPECT_EQ(ended, asio::error::eof) << ended.message();

    Client upgraded(port_);
    std::this_thread::sleep_for(2 * upgrade_limit);
    upgraded.send("ping");
    EXPECT_EQ(upgraded.receive(), "pong") << "the limit ends with the upgrade";
}

}  // namespace
}  // namespace tlvn_link::ws
