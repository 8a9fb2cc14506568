// The three dedicated threads, started once per process.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "tlvn_link/broadcast/broadcast_sink.hpp"
#include "tlvn_link/util_monitor/util_monitor_hold.hpp"

namespace tlvn_link::startup {

// Unless THREADS_STARTED is set: starts sim_collector, util_monitor and
// microphone_monitor in that order as plain detached threads, then sets it.
// The microphone monitor starts on key_bindings, read by start-up, and keeps
// config_path for reloads. The collector and the microphone monitor send to every
// client through clients; util_monitor runs before_command_is_done on each
// command. A thread that cannot be started is fatal.
void start_dedicated_threads(std::string config_path, const std::array<std::int32_t, 5>& key_bindings,
                             const std::shared_ptr<broadcast::BroadcastSink>& clients,
                             util_monitor::BeforeCommandIsDone before_command_is_done);

}  // namespace tlvn_link::startup
