#include "microphone_monitor_loop.hpp"

#include <array>
#include <utility>

#include "microphone_monitor_broadcast.hpp"
#include "tlvn_base/log_targets.hpp"
#include "tlvn_link/config/configuration.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::microphone_monitor {
namespace {

constexpr const char* log_target = tlvn_base::log_targets::microphone_monitor;

struct CommandKey {
    std::size_t index;
    MonitorClock::time_point CommandStamps::*stamp;
    void (*send)(const std::shared_ptr<broadcast::BroadcastSink>&);
};

// Served in this order within one pass.
constexpr std::array command_keys{
    CommandKey{toggle_on_top_key, &CommandStamps::toggle_on_top, broadcast_toggle_on_top},
    CommandKey{first_button_key, &CommandStamps::first_button, broadcast_first_button},
};

constexpr std::array talk_keys{first_talk_key, second_talk_key};

bool is_down(const MicrophoneMonitorIo& io, std::int32_t key) {
    return platform::keys::is_down(io.keys.key_state(key));
}

// A reload that cannot read the file keeps the keys in use: the monitor
// carries on with the last good bindings rather than going deaf.
void serve_reload(MicrophoneMonitorState& state) {
    if (!state::KEY_BINDINGS_RELOAD.test()) return;
    state::KEY_BINDINGS_RELOAD.clear();
    json::Result<config::Configuration> loaded = config::load_config(state.config_path);
    if (!loaded) {
        TLVN_WARN(log_target, "key bindings not reloaded, keeping the current keys: {}",
                  config::failure_text(loaded.error()));
        return;
    }
    state.keys = loaded->key_bindings;
}

// Talking: only the held key is read; its release ends the pass too.
void serve_talking(MicrophoneMonitorState& state, const std::shared_ptr<broadcast::BroadcastSink>& clients,
                   const MicrophoneMonitorIo& io) {
    if (!is_down(io, static_cast<std::int32_t>(state.talk_key)) && state.mic_on) {
        broadcast_mic_state(clients, mic_state_off);
        state.mic_on = false;
        state.talk_active = 0;
    }
}

bool serve_talk_press(MicrophoneMonitorState& state, const std::shared_ptr<broadcast::BroadcastSink>& clients,
                      const MicrophoneMonitorIo& io) {
    for (const std::size_t index : talk_keys) {
        const std::int32_t key = state.keys[index];
        if (key == 0 || !is_down(io, key) || state.mic_on) continue;
        broadcast_mic_state(clients, mic_state_on);
        state.mic_on = true;
        state.talk_active = 1;
        state.talk_key = static_cast<std::uint32_t>(key);
        return true;
    }
    return false;
}

void serve_command_keys(const MicrophoneMonitorState& state, CommandStamps& stamps,
                        const std::shared_ptr<broadcast::BroadcastSink>& clients, const MicrophoneMonitorIo& io) {
    for (const CommandKey& command : command_keys) {
        const std::int32_t key = state.keys[command.index];
        if (key == 0 || !is_down(io, key)) continue;
        if (io.clock.now() - stamps.*command.stamp <= command_key_interval) continue;
        command.send(clients);
        stamps.*command.stamp = io.clock.now();
    }
    if (const std::int32_t key = state.keys[unused_key]; key != 0) (void)io.keys.key_state(key);
}

}  // namespace

void microphone_monitor_pass(MicrophoneMonitorState& state, CommandStamps& stamps,
                             const std::shared_ptr<broadcast::BroadcastSink>& clients, const MicrophoneMonitorIo& io) {
    io.clock.sleep_for(pass_interval);
    serve_reload(state);
    if (state.talk_active == 1) {
        serve_talking(state, clients, io);
        return;
    }
    if (serve_talk_press(state, clients, io)) return;
    serve_command_keys(state, stamps, clients, io);
}

void microphone_monitor_loop(MicrophoneMonitorState state, std::shared_ptr<broadcast::BroadcastSink> clients,
                             const MicrophoneMonitorIo& io) {
    const MonitorClock::time_point start = io.clock.now();
    CommandStamps stamps{start, start};
    while (state.running) microphone_monitor_pass(state, stamps, clients, io);
}

void run_microphone_monitor(std::string config_path, const std::array<std::int32_t, 5>& key_bindings,
                            std::shared_ptr<broadcast::BroadcastSink> clients, const MicrophoneMonitorIo& io) {
    MicrophoneMonitorState state{
        .config_path = std::move(config_path),
        .talk_active = 0,
        .talk_key = 0,
        .keys = key_bindings,
        .running = true,
        .mic_on = false,
    };
    microphone_monitor_loop(std::move(state), std::move(clients), io);
}

}  // namespace tlvn_link::microphone_monitor
