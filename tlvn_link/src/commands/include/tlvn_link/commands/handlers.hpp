// The text command protocol: what each message a client sends does and what
// it is answered.
#pragma once

#include <string>

#include <boost/asio/awaitable.hpp>

#include "tlvn_link/commands/number_argument.hpp"
#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/message.hpp"

namespace tlvn_link::commands {

// Handles one received message; replies go to the sender's own queue. The
// ClientMap lock, the hand-off waits and the dump read-backs (on the blocking
// pool) give up the thread; only the short shared-value locks hold it. The
// caller awaits it at once, so the arguments outlive it.
boost::asio::awaitable<void> handle_client_message(const ws::Message& message, const std::string& client_id,
                                                   ws::ClientMap& client_map);

}  // namespace tlvn_link::commands
