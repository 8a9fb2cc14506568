// A WebSocket client that writes and never reads, as a host that stops
// reading would. Its receive buffer is the system's default: one much smaller
// than what the kernel itself spends on each arriving segment overflows, and
// the kernel then drops the program's segments together with the
// acknowledgements they carry, so that this client's own writes stall in
// retransmission backoff for minutes, whatever the program does. A write that
// makes no headway for a while fails instead of hanging the test.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace tlvn_harness {

class NonReadingClient {
public:
    static constexpr std::chrono::seconds stalled_write{20};

    // Connects to ws://127.0.0.1:port/sim_data and upgrades.
    explicit NonReadingClient(std::uint16_t port);

    // One text message. False once the program dropped the connection or
    // the write stalled.
    bool send(std::string_view text);
    // Bytes as they stand: frames the caller built, many commands in one
    // write. False as for send.
    bool send_frames(std::string_view frames);
    [[nodiscard]] bool stalled() const noexcept { return stalled_; }

private:
    template <class Write>
    bool run(Write write);

    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_{io_};
    bool stalled_ = false;
};

}  // namespace tlvn_harness
