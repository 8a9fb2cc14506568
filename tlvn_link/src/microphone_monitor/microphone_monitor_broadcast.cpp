#include "microphone_monitor_broadcast.hpp"

namespace tlvn_link::microphone_monitor {

std::string mic_state_text(std::string_view state) {
    std::string text;
    text.reserve(mic_state_head.size() + state.size() + mic_state_tail.size());
    text.append(mic_state_head).append(state).append(mic_state_tail);
    return text;
}

void broadcast_mic_state(const std::shared_ptr<broadcast::BroadcastSink>& clients, std::string_view state) {
    clients->send(mic_state_text(state));
}

void broadcast_first_button(const std::shared_ptr<broadcast::BroadcastSink>& clients) {
    clients->send(first_button_text);
}

void broadcast_toggle_on_top(const std::shared_ptr<broadcast::BroadcastSink>& clients) {
    clients->send(toggle_on_top_text);
}

}  // namespace tlvn_link::microphone_monitor
