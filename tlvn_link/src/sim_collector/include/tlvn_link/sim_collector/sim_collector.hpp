// The sim_collector thread: the simulator connection, facility loads and AI
// aircraft requests.
#pragma once

#include <memory>

#include "tlvn_link/ws/client_map.hpp"

namespace tlvn_link::manager::sim_collector {

void sim_collector_thread(std::shared_ptr<ws::ClientMap> client_map);

}  // namespace tlvn_link::manager::sim_collector
