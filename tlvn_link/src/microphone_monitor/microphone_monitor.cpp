#include "tlvn_link/microphone_monitor/microphone_monitor.hpp"

#include <utility>

#include <platform/keys/key_state.hpp>

#include "microphone_monitor_clock.hpp"
#include "microphone_monitor_loop.hpp"

namespace tlvn_link::microphone_monitor {

void microphone_monitor_thread(std::string config_path, std::array<std::int32_t, 5> key_bindings,
                               std::shared_ptr<broadcast::BroadcastSink> clients) {
    platform::keys::PlatformKeyReader keys;
    SteadyMonitorClock clock;
    run_microphone_monitor(std::move(config_path), key_bindings, std::move(clients), MicrophoneMonitorIo{keys, clock});
}

}  // namespace tlvn_link::microphone_monitor
