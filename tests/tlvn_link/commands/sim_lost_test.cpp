// The shutdown after the simulator was lost waits its second without a
// runtime thread.
#include <gtest/gtest.h>

#include <cstdlib>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include "sim_lost.hpp"
#include "tlvn_test/hand_off_values.hpp"

namespace tlvn_link::commands::test {
namespace {

constexpr int served_meanwhile = 3;

// One runtime thread: what is posted after the shutdown began runs before
// the process ends only if the shutdown's second holds no thread.
TEST(SimLostDeathTest, TheSecondBeforeTheEndHoldsNoThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto both_ways = [](bool from_a_callback) {
        tlvn_link::state::testing::reset();
        state::SIM_CONNECTED.set();
        state::SIM_QUIT.set();
        boost::asio::thread_pool pool{1};
        if (from_a_callback) {
            boost::asio::post(pool, [&] { start_shut_down_if_sim_lost(pool.get_executor()); });
        } else {
            boost::asio::co_spawn(pool, shut_down_if_sim_lost(), boost::asio::detached);
        }
        boost::asio::post(pool, [] { std::_Exit(served_meanwhile); });
        pool.join();
    };
    EXPECT_EXIT(both_ways(false), ::testing::ExitedWithCode(served_meanwhile), "");
    EXPECT_EXIT(both_ways(true), ::testing::ExitedWithCode(served_meanwhile), "");
}

TEST(SimLostDeathTest, TheProcessEndsWithZeroWhenNothingElseRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto lost = [] {
        tlvn_link::state::testing::reset();
        state::SIM_CONNECTED.set();
        state::SIM_QUIT.set();
        boost::asio::thread_pool pool{1};
        boost::asio::co_spawn(pool, shut_down_if_sim_lost(), boost::asio::detached);
        pool.join();
        std::_Exit(1);
    };
    EXPECT_EXIT(lost(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tlvn_link::commands::test
