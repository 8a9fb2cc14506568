// What the microphone_monitor thread keeps between passes. Private to that
// thread: nothing else reads or writes it.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace tlvn_link::microphone_monitor {

struct MicrophoneMonitorState {
    std::string config_path;
    std::uint32_t talk_active = 0;       // 1 while a push-to-talk key is held and "on" went out
    std::uint32_t talk_key = 0;          // the held push-to-talk key; only meaningful while talking
    std::array<std::int32_t, 5> keys{};  // Windows virtual-key codes, 0 = unbound
    bool running = false;
    bool mic_on = false;  // the microphone state last broadcast
};

// Roles of the entries of keys.
inline constexpr std::size_t first_talk_key = 0;
inline constexpr std::size_t second_talk_key = 1;
inline constexpr std::size_t toggle_on_top_key = 2;
inline constexpr std::size_t first_button_key = 3;
inline constexpr std::size_t unused_key = 4;

// When each command key was last broadcast, on the monitor's monotonic clock.
struct CommandStamps {
    std::chrono::steady_clock::time_point toggle_on_top;
    std::chrono::steady_clock::time_point first_button;
};

}  // namespace tlvn_link::microphone_monitor
