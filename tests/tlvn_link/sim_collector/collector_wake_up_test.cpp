// The collector wakes the handlers that wait for it: once it has taken the AI
// requests, and once it has ended and will take none.
#include <gtest/gtest.h>

#include <thread>

#include "collector_fixture.hpp"
#include "tlvn_link/sim_collector/sim_collector.hpp"
#include "tlvn_test/raise_watch.hpp"

namespace tlvn_link::sim_collector::test {
namespace {

using CollectorWakeUp = CollectorTest;

TEST_F(CollectorWakeUp, TakingTheAiRequestsWakesTheWaitingHandlers) {
    request_ai({1234});
    tlvn_test::RaiseWatch handler(state::AI_REQUEST_WAKE_UP, [] { return !state::AI_REQUEST_IS_PENDING.test(); });
    ASSERT_TRUE(handler.began_unready());
    start_connected();
    EXPECT_TRUE(handler.woken()) << "the requests were taken without a wake-up";
    EXPECT_TRUE(state::AI_OBJECT_REQUESTS()->lock()->empty());
}

TEST_F(CollectorWakeUp, AThreadThatEndsWakesTheWaitingHandlers) {
    server_.stop();  // no simulator: the thread ends at once
    tlvn_test::RaiseWatch handler(state::AI_REQUEST_WAKE_UP, [] { return state::COLLECTOR_ENDED.test(); });
    ASSERT_TRUE(handler.began_unready());
    std::thread collector(sim_collector_thread, client_map_);
    collector.join();
    EXPECT_TRUE(handler.woken()) << "ended without a wake-up";
}

}  // namespace
}  // namespace tlvn_link::sim_collector::test
