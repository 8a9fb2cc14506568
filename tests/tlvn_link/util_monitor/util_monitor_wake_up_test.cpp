// A finished command wakes the handler that waits for it to reply: left to
// its poll, every reply and broadcast would wait that much longer, since the
// handler holds the ClientMap meanwhile.
#include <gtest/gtest.h>

#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/util_monitor/util_monitor.hpp"
#include "tlvn_test/hand_off_values.hpp"
#include "tlvn_test/raise_watch.hpp"

namespace tlvn_link::util_monitor {
namespace {

TEST(UtilMonitorWakeUp, AFinishedCommandWakesTheWaitingHandler) {
    tlvn_link::state::testing::reset();
    tlvn_test::set_text(state::COMMAND_REQUEST(), R"({"command":"status"})");
    state::COMMAND_IS_PENDING.set();
    tlvn_test::RaiseWatch handler(state::COMMAND_WAKE_UP, [] { return state::COMMAND_IS_DONE.test(); });
    ASSERT_TRUE(handler.began_unready());
    ASSERT_TRUE(util_monitor_pass());
    EXPECT_TRUE(handler.woken()) << "marked done without a wake-up";
    tlvn_link::state::testing::reset();
}

}  // namespace
}  // namespace tlvn_link::util_monitor
