// The local WebSocket server: one route, sim_data, on 127.0.0.1.
#pragma once

#include <cstdint>
#include <memory>

#include <boost/asio/awaitable.hpp>

#include "ws/client_map.hpp"

namespace tlvn_link::ws {

// Binds 127.0.0.1:port (a bind failure is fatal: "error binding to
// 127.0.0.1:PORT: <system text>") and serves until accepting fails; then
// writes the "server error: " record and returns.
boost::asio::awaitable<void> serve(std::uint16_t port, std::shared_ptr<ClientMap> client_map);

}  // namespace tlvn_link::ws
