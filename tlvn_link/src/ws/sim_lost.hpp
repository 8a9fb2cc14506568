// The shutdown that follows the loss of the simulator.
#pragma once

namespace tlvn_link::ws {

// Checked for every item a client sends: once the simulator connection had
// opened and has since quit, writes the two warn records, sleeps 1 s on the
// calling thread and ends the process with exit code 0. Otherwise returns.
void shut_down_if_sim_lost();

}  // namespace tlvn_link::ws
