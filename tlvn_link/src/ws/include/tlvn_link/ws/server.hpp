// The local WebSocket server: one route, sim_data, on 127.0.0.1.
#pragma once

#include <cstdint>
#include <memory>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/connection_rules.hpp"

namespace tlvn_link::ws {

// Binds and listens on 127.0.0.1:port (0 picks a free port). A failure is
// fatal: "error binding to 127.0.0.1:PORT: <system text>".
[[nodiscard]] boost::asio::ip::tcp::acceptor listen(const boost::asio::any_io_executor& executor, std::uint16_t port);

// Accepts connections until accepting fails for good; then writes the
// "server error: " record and returns. Each connection runs on a strand of
// its own on the acceptor's execution context, under the given rules and
// within their bounds: a connection past the connection bound is closed at
// once, one past the pending upgrades closes the oldest of them, and all
// clients' queues share one budget. Running out of descriptors pauses
// accepting for a second.
boost::asio::awaitable<void> serve(boost::asio::ip::tcp::acceptor acceptor, std::shared_ptr<ClientMap> client_map,
                                   ConnectionRules rules = program_rules());

// listen, then serve with the program's rules.
boost::asio::awaitable<void> serve(std::uint16_t port, std::shared_ptr<ClientMap> client_map);

}  // namespace tlvn_link::ws
