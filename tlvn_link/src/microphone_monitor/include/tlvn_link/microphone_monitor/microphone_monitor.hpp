// The microphone_monitor thread: watches the configured keys and broadcasts
// push-to-talk and command-key events.
#pragma once

#include <memory>
#include <string>

#include "tlvn_link/ws/client_map.hpp"

namespace tlvn_link::manager::microphone_monitor {

void key_monitor_thread(std::string config_path, std::shared_ptr<ws::ClientMap> client_map);

}  // namespace tlvn_link::manager::microphone_monitor
