#include "tlvn_link/commands/command_rules.hpp"

#include <string>

#include <boost/asio/awaitable.hpp>

#include "sim_lost.hpp"
#include "tlvn_link/commands/handlers.hpp"

namespace tlvn_link::commands {
namespace {

// The item is not handled once the simulator is lost: the process ends.
boost::asio::awaitable<void> handle_unless_sim_lost(const ws::Message& message, const std::string& client_id,
                                                    ws::ClientMap& client_map) {
    co_await shut_down_if_sim_lost();
    co_await handle_client_message(message, client_id, client_map);
}

}  // namespace

ws::ConnectionRules command_rules(ws::ConnectionRules rules) {
    rules.handle = handle_unless_sim_lost;
    rules.control_frame_seen = start_shut_down_if_sim_lost;
    return rules;
}

}  // namespace tlvn_link::commands
