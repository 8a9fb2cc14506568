// The polling loop of the microphone_monitor thread: every 10 ms, serve a
// reload request, then push-to-talk, then the command keys.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include <platform/keys/key_state.hpp>

#include "microphone_monitor_clock.hpp"
#include "microphone_monitor_state.hpp"
#include "tlvn_link/broadcast/broadcast_sink.hpp"

namespace tlvn_link::microphone_monitor {

inline constexpr std::chrono::milliseconds pass_interval{10};
// A command key is sent again only once strictly more than this has passed.
inline constexpr std::chrono::seconds command_key_interval{1};

// Where the loop reads keys and time; the thread passes the platform's,
// tests their own.
struct MicrophoneMonitorIo {
    platform::keys::KeyStateReader& keys;
    MonitorClock& clock;
};

// One pass: sleep, reload, then at most one push-to-talk change or the
// command keys. Broadcasts complete before it returns.
void microphone_monitor_pass(MicrophoneMonitorState& state, CommandStamps& stamps,
                             const std::shared_ptr<broadcast::BroadcastSink>& clients, const MicrophoneMonitorIo& io);

// Both command stamps start at the moment the loop starts. Returns only once
// running is clear, which nothing does.
void microphone_monitor_loop(MicrophoneMonitorState state, std::shared_ptr<broadcast::BroadcastSink> clients,
                             const MicrophoneMonitorIo& io);

// The thread body on any key reader and clock: builds the state on the keys
// that start-up read and runs the loop. The file is read again only for a
// reload: a host rewriting it meanwhile can cost a reload, never the process.
void run_microphone_monitor(std::string config_path, const std::array<std::int32_t, 5>& key_bindings,
                            std::shared_ptr<broadcast::BroadcastSink> clients, const MicrophoneMonitorIo& io);

}  // namespace tlvn_link::microphone_monitor
