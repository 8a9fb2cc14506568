// A flood of connections that never send a byte, through the real program:
// a host that sends its upgrade request at once, or a moment after its
// connect, still gets in.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "harness/child_process.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using asio::ip::tcp;

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

// How many connections wait in the listen queue of the socket listening on
// 127.0.0.1:port, from the kernel's table, which lists listening sockets first.
std::optional<std::size_t> accept_queue_length(std::uint16_t port) {
    std::ifstream table("/proc/net/tcp");
    char local[16];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    std::string line;
    (void)std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local_address, remote_address, state, queues;
        fields >> slot >> local_address >> remote_address >> state >> queues;
        if (state != "0A") return std::nullopt;
        if (local_address == local) return std::stoul(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    return std::nullopt;
}

// Silent connections from threads of their own, as fast as the program
// takes them; each thread keeps its newest ones open and closes the oldest.
// Connecting pauses while many wait in the program's listen queue: once it is
// full the kernel drops every new connection's first packet, the host's too,
// and the one who sent it tries again only a second later. It stops by
// itself after a while, so that a test that hangs does not flood for ever.
class SilentFlood {
public:
    SilentFlood(std::uint16_t port, int threads, std::size_t kept_open_each) {
        threads_.emplace_back([=, this] { watch_listen_queue(port); });
        for (int i = 0; i < threads; ++i) threads_.emplace_back([=, this] { flood(port, kept_open_each); });
    }
    ~SilentFlood() {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
    }
    SilentFlood(const SilentFlood&) = delete;
    SilentFlood& operator=(const SilentFlood&) = delete;

    [[nodiscard]] std::size_t connects() const { return connects_.load(); }

private:
    static constexpr auto longest = 60s;
    // Far below the listen queue's usual length of 4096.
    static constexpr std::size_t queued_most = 16;

    bool running() const { return !stop_ && std::chrono::steady_clock::now() < end_; }

    void watch_listen_queue(std::uint16_t port) {
        while (running()) {
            paused_ = accept_queue_length(port).value_or(0) > queued_most;
            std::this_thread::sleep_for(250us);
        }
    }

    void flood(std::uint16_t port, std::size_t kept_open) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::deque<int> open;
        while (running()) {
            if (paused_) {
                std::this_thread::yield();
                continue;
            }
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) break;
            if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
                ::close(fd);
                continue;
            }
            // Closed with a reset, so that no port stays behind in TIME_WAIT:
            // a minute's worth of them would take every ephemeral port.
            const linger abort_at_close{1, 0};
            (void)::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_at_close, sizeof abort_at_close);
            ++connects_;
            open.push_back(fd);
            if (open.size() > kept_open) {
                ::close(open.front());
                open.pop_front();
            }
        }
        for (const int fd : open) ::close(fd);
    }

    const std::chrono::steady_clock::time_point end_ = std::chrono::steady_clock::now() + longest;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> paused_ = false;
    std::atomic<std::size_t> connects_ = 0;
    std::vector<std::thread> threads_;
};

// One try of a host: connect, wait, send the upgrade request, "ping"; true
// when "pong" comes back within a generous while. It leaves with the close
// handshake.
bool host_gets_pong(std::uint16_t port, std::chrono::milliseconds request_after) {
    asio::io_context io;
    websocket::stream<tcp::socket> ws(io);
    beast::flat_buffer reply;
    bool ponged = false;
    ws.next_layer().async_connect(tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), port), [&](auto error) {
        if (error) return;
        if (request_after > 0ms) std::this_thread::sleep_for(request_after);
        ws.async_handshake("127.0.0.1:" + std::to_string(port), "/sim_data", [&](auto error) {
            if (error) return;
            ws.async_write(asio::buffer(std::string_view("ping")), [&](auto error, std::size_t) {
                if (error) return;
                ws.async_read(reply, [&](auto error, std::size_t) {
                    ponged = !error && beast::buffers_to_string(reply.data()) == "pong";
                    if (!error) ws.async_close(websocket::close_code::normal, [](auto) {});
                });
            });
        });
    });
    io.run_for(10s);
    return ponged;
}

// Makes room for the flood's own descriptors: raises this process's soft
// limit to its hard one and returns it.
rlim_t raise_own_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    limit.rlim_cur = limit.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
    return ::getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 0;
}

// The program with a descriptor limit of 2048, so that the flood holds more
// connections open than it lets wait for their upgrade (half of 2048 less
// its reserve).
class UpgradeFlood : public ::testing::Test {
protected:
    static constexpr const char* prlimit = "/usr/bin/prlimit";
    static constexpr int flood_threads = 3;
    static constexpr std::size_t kept_open_each = 500;

    void SetUp() override {
        if (!std::filesystem::exists(prlimit)) GTEST_SKIP() << prlimit << " is missing";
        if (raise_own_descriptor_limit() < flood_threads * kept_open_each + 256)
            GTEST_SKIP() << "the descriptor limit leaves no room for the flood";
        tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
        options.binary = prlimit;
        options.arguments = {"--nofile=2048:2048", tlvn_harness::tlvn_link_binary().string()};
        port_ = tlvn_harness::start_serving(program_, std::move(options),
                                            [&](std::uint16_t port) { root_.write_config(port); });
        ASSERT_NE(port_, 0) << program_->describe();
    }

    tlvn_harness::TempRoot root_;
    std::uint16_t port_ = 0;
    std::optional<tlvn_harness::TlvnLink> program_;
};

TEST_F(UpgradeFlood, AHostThatSendsItsRequestAtOnceOrSoonAfterGetsIn) {
    ASSERT_TRUE(host_gets_pong(port_, 0ms));
    SilentFlood flood(port_, flood_threads, kept_open_each);
    // Running in full: more connections made than it keeps open.
    const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
    while (flood.connects() < 4 * flood_threads * kept_open_each && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_GE(flood.connects(), 4 * flood_threads * kept_open_each);

    constexpr int tries = 50;
    for (const auto request_after : {0ms, 5ms}) {
        const std::size_t connects_before = flood.connects();
        const auto started = std::chrono::steady_clock::now();
        int got_in = 0;
        for (int i = 0; i < tries; ++i) got_in += host_gets_pong(port_, request_after) ? 1 : 0;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_GE(got_in, tries - 1) << "request " << request_after.count() << " ms after the connect; the flood made "
                                     << (flood.connects() - connects_before) / seconds << " connections a second";
    }
    EXPECT_TRUE(program_->running());
}

}  // namespace
}  // namespace tlvn_e2e
