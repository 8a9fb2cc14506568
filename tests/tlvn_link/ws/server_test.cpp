#include <gtest/gtest.h>

#include <array>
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
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "forwarder.hpp"
#include "tlvn_link/commands/command_rules.hpp"
#include "tlvn_link/commands/handlers.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/ws/server.hpp"
#include "tlvn_test/hand_off_values.hpp"
#include "tlvn_test/ws_frames.hpp"
#include "harness/read_file.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace fs = std::filesystem;
using asio::ip::tcp;
using namespace std::chrono_literals;

namespace tlvn_link::ws {
namespace {

constexpr auto generous_while = 60s;

// The rules the program serves with.
ConnectionRules program_rules() { return commands::command_rules(standard_rules()); }

// A WebSocket client whose every step waits at most a generous while.
class Client {
public:
    // The receive buffer is the system's default, also for a client that does
    // not read: one much smaller than what the kernel spends on each arriving
    // segment overflows, and the kernel then drops the server's segments with
    // the acknowledgements they carry, so that the client's own writes stall
    // in retransmission backoff for minutes, whatever the server does.
    explicit Client(std::uint16_t port) {
        ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
        beast::error_code error;
        ws_.handshake("127.0.0.1:" + std::to_string(port), "/sim_data", error);
        upgraded_ = !error;
    }

    [[nodiscard]] bool upgraded() const noexcept { return upgraded_; }

    void send(std::string_view text, bool as_text = true) {
        ws_.text(as_text);
        ws_.write(asio::buffer(text));
    }
    // False once the connection is gone; a write that makes no headway for
    // the generous while ends it and fails the test.
    bool try_send(std::string_view text) {
        std::optional<beast::error_code> result;
        ws_.text(true);
        ws_.async_write(asio::buffer(text), [&](beast::error_code error, std::size_t) { result = error; });
        run();
        if (result) return !*result;
        ADD_FAILURE() << "a write made no headway";
        drop();
        run();
        return false;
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

    // Writes bytes under the WebSocket layer, then reads until the server
    // ends the connection: the code of its close frame, or nothing when it
    // ended without one.
    std::optional<std::uint16_t> close_code_after(std::string_view bytes) {
        asio::write(ws_.next_layer(), asio::buffer(bytes));
        beast::flat_buffer buffer;
        std::optional<std::uint16_t> code;
        std::function<void(beast::error_code, std::size_t)> on_read = [&](beast::error_code error, std::size_t) {
            if (error == websocket::error::closed) code = ws_.reason().code;
            if (error) return;
            buffer.consume(buffer.size());
            ws_.async_read(buffer, on_read);
        };
        ws_.async_read(buffer, on_read);
        run();
        return code;
    }

private:
    void run() {
        io_.restart();
        io_.run_for(generous_while);
    }

    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
    bool upgraded_ = false;
};

// A TCP peer that never finishes its upgrade: it sends the start of a
// request, or nothing.
class Trickle {
public:
    explicit Trickle(std::uint16_t port, std::string_view start = "GET /sim_data HTTP/1.1\r\nHost: 127.0") {
        socket_.connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port));
        if (!start.empty()) asio::write(socket_, asio::buffer(start));
    }

    // Waits until the server ends the connection; false when it sends
    // anything or keeps it for the generous while.
    bool ended() { return read_to_end() == ""; }

    // What the server sends until it ends the connection; "<open>" when it
    // keeps it for the generous while.
    std::string read_to_end() {
        std::string received;
        bool ended = false;
        std::array<char, 512> chunk{};
        std::function<void(beast::error_code, std::size_t)> on_read = [&](beast::error_code error, std::size_t size) {
            received.append(chunk.data(), size);
            if (error) {
                ended = error == asio::error::eof || error == asio::error::connection_reset;
                return;
            }
            socket_.async_read_some(asio::buffer(chunk), on_read);
        };
        socket_.async_read_some(asio::buffer(chunk), on_read);
        io_.restart();
        io_.run_for(generous_while);
        return ended ? received : "<open>";
    }

    // True when nothing has ended the connection so far.
    bool open_now() {
        socket_.non_blocking(true);
        char byte = 0;
        beast::error_code error;
        (void)socket_.read_some(asio::buffer(&byte, 1), error);
        return error == asio::error::would_block;
    }

private:
    asio::io_context io_;
    tcp::socket socket_{io_};
};

using tlvn_harness::read_file;

// The server on a free port with its own ClientMap, logging to a folder named
// after the test in the working folder, so that a death test's child logs
// where its parent looks.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tlvn_link::state::testing::reset();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::current_path() / (std::string("tlvn_ws_server_") + test->test_suite_name() + "_" + test->name());
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        logging::testing::reset();
        const auto result = logging::set_up(folder_ / "talverin.log");
        ASSERT_TRUE(result.has_value()) << result.error();

        tcp::acceptor acceptor = listen(pool_->get_executor(), 0);
        port_ = acceptor.local_endpoint().port();
        asio::co_spawn(*pool_, serve(std::move(acceptor), clients_, rules()), asio::detached);
    }
    void TearDown() override {
        pool_->stop();
        pool_->join();
        // The server's frame goes with the pool, and with it the contexts
        // its connections run on, which stop before the log goes.
        pool_.reset();
        logging::testing::reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        tlvn_link::state::testing::reset();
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
        const auto deadline = std::chrono::steady_clock::now() + generous_while;
        while (registered() != count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::string log() const { return read_file(folder_ / "talverin.log"); }

    // A client that asks and never reads, beside one that reads: the server
    // drops the first and goes on serving the second. Returns the log.
    std::string drop_a_hog_beside_a_reader() {
        // Each answer to "GetData" is large, so that the kernel's buffers,
        // which grow to many megabytes for a client that does not read, are
        // full after a few thousand commands.
        tlvn_test::set_text(state::OWNSELF_DATA(), std::string(1024, 'x'));
        Client reader(port_);
        EXPECT_TRUE(wait_for_registered(1));
        Client hog(port_);
        EXPECT_TRUE(wait_for_registered(2));
        // Bounded, so that a server that never gives up fails instead of hanging.
        int sent = 0;
        while (sent < 2'000'000 && hog.try_send("GetData")) ++sent;
        EXPECT_LT(sent, 2'000'000) << "the server never dropped the client";
        EXPECT_TRUE(wait_for_registered(1));
        reader.send("ping");
        EXPECT_EQ(reader.receive(), "pong");
        return log();
    }

    std::shared_ptr<ClientMap> clients_ = ClientMap::create();
    std::optional<asio::thread_pool> pool_{std::in_place, 2};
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
    tcp::acceptor acceptor = listen(pool_->get_executor(), 0);
    const auto handle = acceptor.native_handle();
    const auto ended = std::make_shared<std::promise<void>>();
    asio::co_spawn(*pool_, serve(std::move(acceptor), clients_, rules()),
                   [ended](std::exception_ptr) { ended->set_value(); });
    ASSERT_EQ(::shutdown(handle, SHUT_RD), 0);
    ASSERT_EQ(ended->get_future().wait_for(generous_while), std::future_status::ready);
    const std::string records = log();
    EXPECT_EQ(records.find("[ERROR] <tlvn_link::ws:"), 30u) << records;
    EXPECT_NE(records.find(">:server error: " + make_error_code(asio::error::invalid_argument).message() + "\r\n"),
              std::string::npos)
        << records;
}
#endif

#ifndef _WIN32
// Takes every descriptor the process may still open, down to a low limit,
// and gives them all back when destroyed.
class DescriptorsTaken {
public:
    DescriptorsTaken() {
        (void)::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 1024);
        (void)::setrlimit(RLIMIT_NOFILE, &low);
        for (int fd = 0; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    }
    ~DescriptorsTaken() {
        for (const int fd : taken_) ::close(fd);
        (void)::setrlimit(RLIMIT_NOFILE, &saved_);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

// The whole of an open file, read through a descriptor opened before.
std::string read_open_file(int fd) {
    std::string content;
    std::array<char, 4096> chunk{};
    for (ssize_t got = 0; (got = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(content.size()))) > 0;)
        content.append(chunk.data(), static_cast<std::size_t>(got));
    return content;
}

// A connection that arrives while the process has no descriptor left waits
// in the listen queue; once descriptors are back it is served.
TEST_F(ServerTest, AcceptingGoesOnOnceDescriptorsAreBack) {
#ifdef __SANITIZE_ADDRESS__
    // That build also checks undefined behaviour, and it checks a type the
    // first time it meets one through a pipe, which needs descriptors: with
    // none left it reports a fault that is not there.
    GTEST_SKIP() << "the type checks of the sanitizer build need descriptors";
#endif
    // Everything the client and the test need is open before the descriptors go.
    asio::io_context io;
    websocket::stream<tcp::socket> client(io);
    client.next_layer().open(tcp::v4());
    const int log_fd = ::open((folder_ / "talverin.log").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(log_fd, 0);
    const std::string paused = ">:accepting paused for a second, 1 time(s) since the last record: ";
    {
        const DescriptorsTaken taken;
        client.next_layer().connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port_));
        const auto deadline = std::chrono::steady_clock::now() + generous_while;
        while (read_open_file(log_fd).find(paused) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
    }
    ::close(log_fd);
    const std::string records = log();
    ASSERT_NE(records.find(paused + make_error_code(asio::error::no_descriptors).message() + "\r\n"), std::string::npos)
        << records;

    beast::error_code error = asio::error::timed_out;
    client.async_handshake("127.0.0.1:" + std::to_string(port_), "/sim_data",
                           [&](beast::error_code done) { error = done; });
    io.run_for(generous_while);
    ASSERT_FALSE(error) << error.message();
    client.write(asio::buffer(std::string_view("ping")));
    beast::flat_buffer reply;
    client.read(reply);
    EXPECT_EQ(beast::buffers_to_string(reply.data()), "pong");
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
                std::this_thread::sleep_for(generous_while);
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
        tight.total_queue_byte_bound = 2 * cap;
        tight.handle = [](const Message& message, const std::string& id, ClientMap& map) -> asio::awaitable<void> {
            if (message.payload == "throw") throw std::runtime_error("handler failed for the test");
            co_await commands::handle_client_message(message, id, map);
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

// The close codes a client gets when it breaks the protocol, and when it
// closes or its handler fails; RFC 6455 numbers them.
TEST_F(TightServerTest, EachEndOfAConnectionSendsItsCloseCode) {
    using tlvn_test::Opcode;
    struct Case {
        const char* what;
        std::string bytes;
        std::uint16_t code;
    };
    const Case cases[] = {
        {"a text longer than 16 MiB", tlvn_test::client_frame_header(Opcode::text, (std::uint64_t{16} << 20) + 1),
         1009},
        {"a text that is no UTF-8", tlvn_test::client_frame(Opcode::text, "\xff"), 1007},
        {"an unmasked frame", tlvn_test::client_frame(Opcode::text, "ping", true, false), 1002},
        {"a frame of a reserved opcode", tlvn_test::client_frame(static_cast<Opcode>(0x3), "ping"), 1002},
        {"the client's own close, going away", tlvn_test::client_frame(Opcode::close, "\x03\xe9"), 1001},
        {"a text its handler fails on", tlvn_test::client_frame(Opcode::text, "throw"), 1000},
    };
    for (const Case& c : cases) {
        Client client(port_);
        ASSERT_TRUE(client.upgraded()) << c.what;
        EXPECT_EQ(client.close_code_after(c.bytes), c.code) << c.what;
    }
}

TEST_F(TightServerTest, AClientThatDoesNotReadIsDisconnectedPastTheCap) {
    const std::string records = drop_a_hog_beside_a_reader();
    EXPECT_EQ(count(records, "[WARN ] <tlvn_link::ws:"), 1u) << records;
    EXPECT_EQ(count(records, " disconnected: more than 16384 bytes waiting to be sent to it\r\n"), 1u) << records;
}

// What was written stops counting, for the client's cap and for all clients'
// bound alike.
TEST_F(TightServerTest, AClientThatReadsIsServedPastManyTimesTheCaps) {
    Client client(port_);
    constexpr std::size_t pong_cost = 4 + OutgoingQueue::per_message_bytes;
    constexpr int batch = 100;
    std::size_t received = 0;
    while (received < 4 * 2 * cap) {
        for (int i = 0; i < batch; ++i) client.send("ping");
        for (int i = 0; i < batch; ++i) ASSERT_EQ(client.receive(), "pong") << "after " << received << " bytes";
        received += batch * pong_cost;
    }
    EXPECT_EQ(log(), "");
}

TEST_F(TightServerTest, AnUpgradeThatDoesNotFinishInTimeLosesItsConnection) {
    Trickle trickle(port_);
    EXPECT_TRUE(trickle.ended());

    Client upgraded(port_);
    std::this_thread::sleep_for(2 * upgrade_limit);
    upgraded.send("ping");
    EXPECT_EQ(upgraded.receive(), "pong") << "the limit ends with the upgrade";
}

// Outgoing queues that may each hold much, but little all together.
class SmallBudgetServerTest : public ServerTest {
protected:
    static constexpr std::size_t bound = 16 * 1024;

    ConnectionRules rules() const override {
        ConnectionRules small = program_rules();
        small.queue_byte_cap = 64 * bound;
        small.total_queue_byte_bound = bound;
        return small;
    }
};

TEST_F(SmallBudgetServerTest, AClientThatDoesNotReadIsDisconnectedWhenAllClientsPassTheBound) {
    const std::string records = drop_a_hog_beside_a_reader();
    EXPECT_EQ(count(records, "[WARN ] <tlvn_link::ws:"), 1u) << records;
    EXPECT_EQ(count(records, " disconnected: more than 16384 bytes waiting to be sent to all clients, "), 1u)
        << records;
    EXPECT_EQ(count(records, " of them to it, the most of any\r\n"), 1u) << records;
}

// Room for three connections, two of them upgrading, and nothing that ends
// an upgrade by time while a test runs.
class BoundedServerTest : public ServerTest {
protected:
    ConnectionRules rules() const override {
        ConnectionRules bounded = program_rules();
        bounded.connection_bound = 3;
        bounded.silent_upgrade_bound = 2;
        bounded.begun_upgrade_bound = 2;
        bounded.upgrade_time_limit = 2 * generous_while;
        bounded.bound_record_interval = std::chrono::hours(1);
        return bounded;
    }
};

TEST_F(BoundedServerTest, ANewConnectionClosesTheOldestPendingUpgrade) {
    Trickle oldest(port_);
    Trickle newer(port_);
    Client client(port_);
    EXPECT_TRUE(oldest.ended());
    client.send("ping");
    EXPECT_EQ(client.receive(), "pong");
    EXPECT_TRUE(newer.open_now()) << "only the oldest makes room";

    // The closed one's place is free again: a third upgrade fits in.
    Client another(port_);
    another.send("ping");
    EXPECT_EQ(another.receive(), "pong");
    EXPECT_TRUE(newer.open_now());
    EXPECT_EQ(log(), "");
}

TEST_F(BoundedServerTest, AConnectionPastTheBoundIsClosedAtOnceUntilAPlaceIsFree) {
    std::optional<Client> first(std::in_place, port_);
    Client second(port_);
    Client third(port_);
    ASSERT_TRUE(wait_for_registered(3));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Trickle(port_, "").read_to_end(), "") << i;
    second.send("ping");
    EXPECT_EQ(second.receive(), "pong");

    // A client that has left gives its place back once its connection task
    // and forwarder are done, a moment after it sees the end.
    ASSERT_TRUE(first->close());
    first.reset();
    std::unique_ptr<Client> fourth;
    const auto deadline = std::chrono::steady_clock::now() + generous_while;
    while (!(fourth = std::make_unique<Client>(port_))->upgraded() && std::chrono::steady_clock::now() < deadline) {
    }
    ASSERT_TRUE(fourth->upgraded());
    fourth->send("ping");
    EXPECT_EQ(fourth->receive(), "pong");

    const std::string records = log();
    EXPECT_EQ(count(records, "[WARN ] <tlvn_link::ws:"), 1u) << "one record an interval: " << records;
    EXPECT_EQ(count(records,
                    ">:closed 1 new connection(s) at once: 3 connections are open, the most the descriptor "
                    "limit leaves room for\r\n"),
              1u)
        << records;
}

// A peer that sees the end of its connection finds its place free again.
TEST_F(BoundedServerTest, RefusedRequestsGiveTheirPlacesBack) {
    for (int i = 0; i < 4; ++i) {
        Trickle refused(port_, "GET /elsewhere HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        EXPECT_TRUE(refused.read_to_end().starts_with("HTTP/1.1 404 ")) << i;
    }
    Client first(port_);
    Client second(port_);
    Client third(port_);
    for (Client* client : {&first, &second, &third}) {
        ASSERT_TRUE(client->upgraded());
        client->send("ping");
        EXPECT_EQ(client->receive(), "pong");
    }
}

}  // namespace
}  // namespace tlvn_link::ws
