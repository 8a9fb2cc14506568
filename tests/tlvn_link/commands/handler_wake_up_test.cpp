// Every command that hands work to a thread wakes that thread: left to its
// poll, the thread would start the work up to one idle wait late.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "handler_fixture.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/util_monitor/util_monitor.hpp"
#include "tlvn_test/raise_watch.hpp"

namespace tlvn_link::commands::test {
namespace {

// The collector waits for a facility or an AI request to be handed over.
bool collector_has_work() { return state::FACILITY_REQUEST_PENDING.test() || state::AI_REQUEST_IS_PENDING.test(); }

// The command monitor waits for a command handed over and not yet done.
bool monitor_has_work() { return state::COMMAND_IS_PENDING.test() && !state::COMMAND_IS_DONE.test(); }

struct HandOver {
    std::string text;
    state::WakeUp* wake_up;
    bool (*has_work)();
};

TEST_F(HandlerTest, EveryHandOverWakesTheThreadThatTakesIt) {
    const std::vector<HandOver> hand_overs = {
        {"LoadFacilitiesData:EGLL", &state::COLLECTOR_WAKE_UP, collector_has_work},
        {"LoadTrafficFacilitiesData:KJFK", &state::COLLECTOR_WAKE_UP, collector_has_work},
        {"RequestAIInfoData:42", &state::COLLECTOR_WAKE_UP, collector_has_work},
        {R"({"command":"status"})", &state::COMMAND_WAKE_UP, monitor_has_work},
    };
    for (const HandOver& hand_over : hand_overs) {
        tlvn_link::state::testing::reset();
        tlvn_test::RaiseWatch watch(*hand_over.wake_up, hand_over.has_work);
        ASSERT_TRUE(watch.began_unready()) << hand_over.text;
        std::future<void> handled = start(hand_over.text);
        EXPECT_TRUE(watch.woken()) << hand_over.text << ": handed over without a wake-up";
        // A JSON command's handler waits for the monitor to finish it.
        if (hand_over.wake_up == &state::COMMAND_WAKE_UP) {
            const auto deadline = std::chrono::steady_clock::now() + generous;
            while (!util_monitor::util_monitor_pass()) {
                ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no command was handed over";
                std::this_thread::sleep_for(1ms);
            }
        }
        ASSERT_EQ(handled.wait_for(generous), std::future_status::ready) << hand_over.text;
    }
}

}  // namespace
}  // namespace tlvn_link::commands::test
