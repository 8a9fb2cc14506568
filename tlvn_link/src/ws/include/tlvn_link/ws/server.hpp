// The local WebSocket server: one route, sim_data, on 127.0.0.1.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/connection_rules.hpp"

namespace tlvn_link::ws {

// How long accepting pauses when the process runs short of descriptors,
// buffers or memory.
inline constexpr std::chrono::seconds accept_pause{1};

// Binds and listens on 127.0.0.1:port (0 picks a free port). A failure is
// fatal: "error binding to 127.0.0.1:PORT: <system text>".
[[nodiscard]] boost::asio::ip::tcp::acceptor listen(const boost::asio::any_io_executor& executor, std::uint16_t port);

// Accepts connections until accepting fails for good; then writes the
// "server error: " record and returns. Each connection runs on one of the
// server's single-threaded contexts (one per hardware thread, taken in
// turn), which end with it and the connections on them, under the given rules and
// within their bounds: a connection past the connection bound is closed at
// once, one past the silent upgrades (or a request begun past the begun
// ones) closes the oldest of that kind, and all clients' queues, with the
// messages being received from them, share one budget. Running out of
// descriptors pauses accepting for accept_pause.
boost::asio::awaitable<void> serve(boost::asio::ip::tcp::acceptor acceptor, std::shared_ptr<ClientMap> client_map,
                                   ConnectionRules rules);

// listen, then serve.
boost::asio::awaitable<void> serve(std::uint16_t port, std::shared_ptr<ClientMap> client_map, ConnectionRules rules);

}  // namespace tlvn_link::ws
