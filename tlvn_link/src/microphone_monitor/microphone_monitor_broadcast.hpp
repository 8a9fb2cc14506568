// The texts the key-binding monitor sends to every client, and the
// broadcasts that send them. Each broadcast runs to completion on the calling
// thread, through the sink, never on the runtime.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "tlvn_link/broadcast/broadcast_sink.hpp"

namespace tlvn_link::microphone_monitor {

// The microphone state as a JSON string, quotes included.
inline constexpr std::string_view mic_state_on = R"("on")";
inline constexpr std::string_view mic_state_off = R"("off")";

// The host matches these byte for byte, blanks included.
inline constexpr std::string_view mic_state_head = R"({"response":"MicState", "payload": {"microphone_state":)";
inline constexpr std::string_view mic_state_tail = "}}";
inline constexpr std::string_view first_button_text = R"({"response":"FirstButton"})";
inline constexpr std::string_view toggle_on_top_text = R"({"response":"ToggleOnTop"})";

static_assert(mic_state_head.size() == 55);

// head + state + tail.
[[nodiscard]] std::string mic_state_text(std::string_view state);

void broadcast_mic_state(const std::shared_ptr<broadcast::BroadcastSink>& clients, std::string_view state);
void broadcast_first_button(const std::shared_ptr<broadcast::BroadcastSink>& clients);
void broadcast_toggle_on_top(const std::shared_ptr<broadcast::BroadcastSink>& clients);

}  // namespace tlvn_link::microphone_monitor
