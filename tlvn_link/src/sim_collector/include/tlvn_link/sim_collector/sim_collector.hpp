// The sim_collector thread: the simulator connection, facility loads and AI
// aircraft requests.
#pragma once

#include <memory>

#include "tlvn_link/broadcast/broadcast_sink.hpp"

namespace tlvn_link::sim_collector {

void sim_collector_thread(std::shared_ptr<broadcast::BroadcastSink> clients);

}  // namespace tlvn_link::sim_collector
