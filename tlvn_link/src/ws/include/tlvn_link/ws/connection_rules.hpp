// What each connection is allowed: how long its upgrade may take, how much may
// wait in its outgoing queue, and the handler its messages go to; and the
// bounds that all connections share.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/message.hpp"

namespace tlvn_link::ws {

// Handles one received message of the client with the given id. The
// connection awaits it before it reads the next, so the arguments outlive it.
using MessageHandler = boost::asio::awaitable<void> (*)(const Message&, const std::string&, ClientMap&);

// Seen inside a read for each ping, pong and close frame, on the
// connection's executor; it cannot wait there.
using ControlFrameHandler = void (*)(const boost::asio::any_io_executor&);

inline constexpr std::size_t default_queue_byte_cap = std::size_t{64} << 20;

struct ConnectionRules {
    // From the accepted connection to the end of the WebSocket handshake. A
    // client on this machine needs a few milliseconds.
    std::chrono::steady_clock::duration upgrade_time_limit = std::chrono::seconds(10);
    // Bytes waiting for one client, counted as OutgoingQueue counts them;
    // past it the client is disconnected.
    std::size_t queue_byte_cap = default_queue_byte_cap;
    // The same for all clients together, with what their connections hold
    // of messages being received; past it the client holding the most is
    // disconnected.
    std::size_t total_queue_byte_bound = std::size_t{256} << 20;
    // Connections open at once; one past it is closed as soon as it is
    // accepted, so that files and the simulator always find a descriptor.
    std::size_t connection_bound = 1024;
    // Connections accepted that have not sent a byte yet; one more closes
    // the oldest of them, so that connections that never send cannot keep
    // the others out. They hold no request, so half the connection bound
    // may wait: under a flood of them a host has tens of milliseconds to
    // send its request. Follows the connection bound only where that is
    // given as the rules are made.
    std::size_t silent_upgrade_bound = connection_bound / 2;
    // Connections whose request has begun to arrive and is not yet read
    // whole; one more closes the oldest of them. Each may hold a request's
    // worth of bytes, so few may.
    std::size_t begun_upgrade_bound = 64;
    // At most one warn record this often for connections closed at the bound
    // or accepting paused for want of descriptors.
    std::chrono::steady_clock::duration bound_record_interval = std::chrono::seconds(10);
    // The server has no handler of its own: whoever serves sets one.
    MessageHandler handle = nullptr;
    // Nothing is done with control frames unless this is set.
    ControlFrameHandler control_frame_seen = nullptr;
};

// The defaults above, with the connection bound that this process's
// descriptor limit leaves room for (descriptor_limit.hpp).
ConnectionRules standard_rules();

}  // namespace tlvn_link::ws
