// The server's rules with the command protocol wired in: what the program
// serves with.
#pragma once

#include "tlvn_link/ws/connection_rules.hpp"

namespace tlvn_link::commands {

// rules, with every item a client sends checked for a lost simulator first
// (sim_lost.hpp) and every message then handed to handle_client_message.
[[nodiscard]] ws::ConnectionRules command_rules(ws::ConnectionRules rules);

}  // namespace tlvn_link::commands
