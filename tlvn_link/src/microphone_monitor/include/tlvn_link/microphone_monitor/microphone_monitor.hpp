// The microphone_monitor thread: watches the configured keys and broadcasts
// push-to-talk and command-key events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tlvn_link/broadcast/broadcast_sink.hpp"

namespace tlvn_link::microphone_monitor {

// Starts on key_bindings, the keys of the configuration that start-up read;
// config_path is read again only when a client asks for a reload.
void microphone_monitor_thread(std::string config_path, std::array<std::int32_t, 5> key_bindings,
                               std::shared_ptr<broadcast::BroadcastSink> clients);

}  // namespace tlvn_link::microphone_monitor
