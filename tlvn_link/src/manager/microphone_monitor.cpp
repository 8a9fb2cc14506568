#include "manager/microphone_monitor.hpp"

#include <chrono>
#include <thread>

namespace tlvn_link::manager::microphone_monitor {

// Placeholder body until the key-binding monitor lands.
void key_monitor_thread(std::string config_path, std::shared_ptr<ws::ClientMap> client_map) {
    (void)config_path;
    (void)client_map;
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace tlvn_link::manager::microphone_monitor
