// The texts, byte for byte, reach every client with a sender once.
#include "microphone_monitor_fixture.hpp"

#include <functional>

#include "microphone_monitor_broadcast.hpp"

namespace tlvn_link::microphone_monitor::test {
namespace {

struct Broadcast {
    const char* name;
    std::function<void(const std::shared_ptr<ws::ClientMap>&)> send;
    std::string text;
};

class MicrophoneMonitorBroadcast : public MicrophoneMonitorFixture {};

TEST_F(MicrophoneMonitorBroadcast, EveryTextReachesEveryClientWithASender) {
    auto second_queue = ws::OutgoingQueue::create();
    client_map_->lock_blocking()->emplace("second", ws::Client{"second", second_queue->make_sender()});

    const Broadcast table[] = {
        {"mic on", [](const auto& map) { broadcast_mic_state(map, mic_state_on); },
         R"({"response":"MicState", "payload": {"microphone_state":"on"}})"},
        {"mic off", [](const auto& map) { broadcast_mic_state(map, mic_state_off); },
         R"({"response":"MicState", "payload": {"microphone_state":"off"}})"},
        {"first button", [](const auto& map) { broadcast_first_button(map); }, R"({"response":"FirstButton"})"},
        {"toggle on top", [](const auto& map) { broadcast_toggle_on_top(map); }, R"({"response":"ToggleOnTop"})"},
    };
    for (const Broadcast& b : table) {
        SCOPED_TRACE(b.name);
        b.send(client_map_);
        EXPECT_EQ(sent(), std::vector<std::string>{b.text});
        std::deque<std::string> second;
        (void)second_queue->take_all(second);
        EXPECT_EQ(second, std::deque<std::string>{b.text});
    }
}

TEST_F(MicrophoneMonitorBroadcast, MicStateIsTheHeadTheQuotedStateAndTwoBraces) {
    EXPECT_EQ(mic_state_text(R"("on")"), std::string(mic_state_head) + R"("on"}})");
    EXPECT_EQ(mic_state_head.substr(22, 2), ", ");
    EXPECT_EQ(mic_state_head.substr(33, 2), ": ");
}

TEST_F(MicrophoneMonitorBroadcast, AClientWhoseConsumerEndedDoesNotStopTheOthers) {
    auto ended = ws::OutgoingQueue::create();
    client_map_->lock_blocking()->emplace("ended", ws::Client{"ended", ended->make_sender()});
    ended->consumer_ended();
    broadcast_toggle_on_top(client_map_);
    EXPECT_EQ(sent(), std::vector<std::string>{R"({"response":"ToggleOnTop"})"});
}

}  // namespace
}  // namespace tlvn_link::microphone_monitor::test
