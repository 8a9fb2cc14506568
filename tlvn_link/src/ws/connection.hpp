// One client: the upgrade handler and the connection task.
#pragma once

#include <memory>

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/connection_rules.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"
#include "upgrade_checks.hpp"
#include "websocket.hpp"

namespace tlvn_link::ws {

// Answers an upgrade request that passed the route's checks with the
// switching-protocols handshake and starts client_connection as a task of
// its own on the socket's executor. A handshake that fails or does not finish
// before the stream's expiry ends the stream; nothing is logged. The stream's
// expiry ends with the upgrade.
boost::asio::awaitable<void> ws_handler(std::shared_ptr<WebSocket> socket, UpgradeRequest request,
                                        std::shared_ptr<ClientMap> client_map, ConnectionRules rules,
                                        std::shared_ptr<QueueBudget> budget);

// The connection task: registers the client, hands every received message to
// the rules' handler and every control frame to theirs until the stream
// ends, then deregisters. An exception from the handler ends the connection
// the same way, after one warn record.
// The client's outgoing queue counts against the budget of all clients, and
// so does what the connection holds of a message it is receiving; the memory
// of a large message goes back to the system once it has been handled, and
// so does what the connection holds when it ends.
boost::asio::awaitable<void> client_connection(std::shared_ptr<WebSocket> socket, std::shared_ptr<ClientMap> client_map,
                                               ConnectionRules rules, std::shared_ptr<QueueBudget> budget);

}  // namespace tlvn_link::ws
