// A WebSocket client for ws://127.0.0.1:PORT/sim_data on Boost.Beast. Every
// call waits at most its timeout; messages are read in the background of
// each call, so one that arrives during a send is kept for the next receive.
// A message the caller did not expect goes to unexpected(), which the tests'
// client (tests/e2e/support/ws_client.hpp) turns into a test failure.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace tlvn_harness {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds ws_wait = 30s;

struct UpgradeOptions {
    // Set on the upgrade request after the client's own fields, replacing
    // them: "Origin", "Sec-WebSocket-Version" and the like.
    std::vector<std::pair<std::string, std::string>> headers;
    // Sends the request without "Sec-WebSocket-Key".
    bool without_key = false;
    std::string target = "/sim_data";
};

struct Upgrade {
    bool accepted = false;
    // The reply's HTTP status (101 when accepted); 0 when none came.
    int status = 0;
    std::string error;
};

struct Message {
    std::string data;
    bool text = true;
};

class BasicWsClient {
public:
    BasicWsClient();
    virtual ~BasicWsClient();
    BasicWsClient(const BasicWsClient&) = delete;
    BasicWsClient& operator=(const BasicWsClient&) = delete;

    Upgrade connect(std::uint16_t port, const UpgradeOptions& options = {},
                    std::chrono::milliseconds timeout = ws_wait);

    bool send_text(std::string_view text, std::chrono::milliseconds timeout = ws_wait);
    bool send_binary(std::string_view bytes, std::chrono::milliseconds timeout = ws_wait);

    // The next message of either kind.
    std::optional<Message> receive(std::chrono::milliseconds timeout = ws_wait);
    // The next message; a binary one is unexpected and gives nothing.
    std::optional<std::string> receive_text(std::chrono::milliseconds timeout = ws_wait);
    // Any message that arrives within the window is unexpected.
    void expect_nothing_within(std::chrono::milliseconds window);

    // Sends a close frame and waits for the server's.
    void close(std::chrono::milliseconds timeout = ws_wait);
    // True once the server closed the connection or it failed.
    [[nodiscard]] bool ended();
    [[nodiscard]] std::string last_error() const { return error_; }
    // The port of this end of the connection; 0 when it is not connected.
    [[nodiscard]] std::uint16_t local_port() const;

protected:
    // Told what came that the caller did not expect; kept as the last error
    // unless a subclass says otherwise.
    virtual void unexpected(const std::string& what) { error_ = what; }

private:
    template <class Done>
    bool run_until(Done done, std::chrono::milliseconds timeout);
    bool send(std::string_view data, bool text, std::chrono::milliseconds timeout);
    void start_reading();

    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<Message> inbox_;
    bool reading_ = false;
    bool open_ = false;
    std::string error_;
};

// Sends raw bytes to 127.0.0.1:port and returns what comes back until the
// reply's header is complete, the server closes, or the timeout passes.
[[nodiscard]] std::string http_exchange(std::uint16_t port, std::string_view request,
                                        std::chrono::milliseconds timeout = ws_wait);

}  // namespace tlvn_harness
