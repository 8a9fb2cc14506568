#include "ws/sim_lost.hpp"

#include <chrono>
#include <thread>

#include "state/hand_off.hpp"
#include "tlvn_link/logging/log.hpp"
#include "fatal/fail.hpp"

namespace tlvn_link::ws {

void shut_down_if_sim_lost() {
    if (!state::SIM_CONNECTED.test() || !state::SIM_QUIT.test()) return;
    TLVN_WARN("tlvn_link::ws", "_____________________________________________________");
    TLVN_WARN("tlvn_link::ws", "************** Connection with sim has been lost, shutting down in 1 seconds");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    fatal::end_process(0);
}

}  // namespace tlvn_link::ws
