#include "manager/sim_collector.hpp"

#include <chrono>
#include <thread>

namespace tlvn_link::manager::sim_collector {

// Placeholder body until the collector lands: keeps the thread alive.
void sim_collector_thread(std::shared_ptr<ws::ClientMap> client_map) {
    (void)client_map;
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

}  // namespace tlvn_link::manager::sim_collector
