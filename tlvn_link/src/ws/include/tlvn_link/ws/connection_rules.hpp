// What each connection is allowed: how long its upgrade may take, how much may
// wait in its outgoing queue, and the handler its messages go to; and the
// bounds that all connections share.
#pragma once

#include <chrono>
#include <cstddef>

#include "tlvn_link/ws/handlers.hpp"

namespace tlvn_link::ws {

using MessageHandler = boost::asio::awaitable<void> (*)(const Message&, const std::string&, ClientMap&);

inline constexpr std::size_t default_queue_byte_cap = std::size_t{64} << 20;

struct ConnectionRules {
    // From the accepted connection to the end of the WebSocket handshake. A
    // client on this machine needs a few milliseconds.
    std::chrono::steady_clock::duration upgrade_time_limit = std::chrono::seconds(10);
    // Bytes waiting for one client, counted as OutgoingQueue counts them;
    // past it the client is disconnected.
    std::size_t queue_byte_cap = default_queue_byte_cap;
    // The same for all clients together; past it the client with the most
    // waiting is disconnected.
    std::size_t total_queue_byte_bound = std::size_t{256} << 20;
    // Connections accepted and not yet upgraded; one more closes the oldest,
    // so that clients that never finish cannot keep the others out.
    std::size_t pending_upgrade_bound = 64;
    // Connections open at once; one past it is closed as soon as it is
    // accepted, so that files and the simulator always find a descriptor.
    std::size_t connection_bound = 1024;
    // At most one warn record this often for connections closed at the bound
    // or accepting paused for want of descriptors.
    std::chrono::steady_clock::duration bound_record_interval = std::chrono::seconds(10);
    MessageHandler handle = handle_client_message;
};

// The defaults above, with the connection bound that this process's
// descriptor limit leaves room for (descriptor_limit.hpp).
ConnectionRules standard_rules();

// The rules the program serves with: the standard ones. A file of its own,
// so that a test build of the program can link a tighter set.
ConnectionRules program_rules();

}  // namespace tlvn_link::ws
