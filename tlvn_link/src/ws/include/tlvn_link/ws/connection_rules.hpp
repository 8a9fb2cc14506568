// What each connection is allowed: how long its upgrade may take, how much may
// wait in its outgoing queue, and the handler its messages go to.
#pragma once

#include <chrono>
#include <cstddef>

#include "tlvn_link/ws/handlers.hpp"

namespace tlvn_link::ws {

using MessageHandler = boost::asio::awaitable<void> (*)(const Message&, const std::string&, ClientMap&);

inline constexpr std::size_t default_queue_byte_cap = std::size_t{64} << 20;

struct ConnectionRules {
    // From the accepted connection to the end of the WebSocket handshake.
    std::chrono::steady_clock::duration upgrade_time_limit = std::chrono::seconds(30);
    // Bytes waiting for one client, counted as OutgoingQueue counts them;
    // past it the client is disconnected.
    std::size_t queue_byte_cap = default_queue_byte_cap;
    MessageHandler handle = handle_client_message;
};

// The rules the program serves with: the defaults above. A file of its own,
// so that a test build of the program can link a tighter set.
ConnectionRules program_rules();

}  // namespace tlvn_link::ws
