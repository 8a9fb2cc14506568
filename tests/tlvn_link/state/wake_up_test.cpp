// The wake-ups of the hand-offs: a raise ends a wait long before its poll,
// and a waiting coroutine holds no thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_future.hpp>

#include "tlvn_link/state/wake_up.hpp"

namespace tlvn_link::state {
namespace {

using namespace std::chrono_literals;

// A poll no test lives to see: only a raise can end these waits in time.
constexpr auto never = std::chrono::milliseconds(std::chrono::hours(1));
constexpr auto generous = 30s;

std::future<void> start_waiting(boost::asio::thread_pool& pool, WakeUp& wake_up, std::atomic<bool>& ready,
                                std::chrono::milliseconds poll) {
    return boost::asio::co_spawn(
        pool,
        [&, poll]() -> boost::asio::awaitable<void> {
            co_await wake_up.async_wait([&] { return ready.load(); }, poll);
        },
        boost::asio::use_future);
}

TEST(WakeUp, ARaiseResumesAWaitingCoroutineAndItsThreadServesOthersMeanwhile) {
    boost::asio::thread_pool pool{1};
    WakeUp wake_up;
    std::atomic<bool> ready{false};
    std::future<void> waiting = start_waiting(pool, wake_up, ready, never);

    std::promise<void> other;
    boost::asio::post(pool, [&] { other.set_value(); });
    ASSERT_EQ(other.get_future().wait_for(generous), std::future_status::ready) << "the only thread is held";

    wake_up.raise();  // not ready yet: the coroutine tests and waits again
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
    ready = true;
    wake_up.raise();
    EXPECT_EQ(waiting.wait_for(generous), std::future_status::ready);
    pool.join();
}

// The other side changes the condition and raises just after the coroutine
// found it unready and before its wait has begun: the raise must still end
// that wait.
TEST(WakeUp, ARaiseBetweenTheTestAndTheWaitIsNotLost) {
    boost::asio::thread_pool pool{1};
    WakeUp wake_up;
    std::atomic<int> tests{0};
    std::future<void> waiting = boost::asio::co_spawn(
        pool,
        [&]() -> boost::asio::awaitable<void> {
            co_await wake_up.async_wait(
                [&] {
                    if (tests.fetch_add(1) > 0) return true;
                    wake_up.raise();  // the change lands once this test has seen it unready
                    return false;
                },
                never);
        },
        boost::asio::use_future);
    EXPECT_EQ(waiting.wait_for(generous), std::future_status::ready);
    EXPECT_EQ(tests.load(), 2);
    wake_up.raise();  // releases a wait that the first raise did not end
    pool.join();
}

TEST(WakeUp, AChangeThatIsNeverRaisedIsSeenAtThePoll) {
    boost::asio::thread_pool pool{1};
    WakeUp wake_up;
    std::atomic<bool> ready{false};
    std::future<void> waiting = start_waiting(pool, wake_up, ready, 5ms);
    ready = true;
    EXPECT_EQ(waiting.wait_for(generous), std::future_status::ready);
    pool.join();
}

TEST(WakeUp, ManyCoroutinesAreAllWokenByOneRaise) {
    boost::asio::thread_pool pool{2};
    WakeUp wake_up;
    std::atomic<bool> ready{false};
    std::vector<std::future<void>> waiting;
    for (int i = 0; i < 20; ++i) waiting.push_back(start_waiting(pool, wake_up, ready, never));
    std::this_thread::sleep_for(20ms);  // most of them inside their wait
    ready = true;
    wake_up.raise();
    for (auto& one : waiting) EXPECT_EQ(one.wait_for(generous), std::future_status::ready);
    pool.join();
}

// The wake-ups outlive every runtime: a raise after the runtime of a waiter
// was destroyed mid-wait must find nothing of it.
TEST(WakeUp, ARaiseAfterAWaitersRuntimeWasDestroyedTouchesNothing) {
    WakeUp wake_up;
    std::atomic<bool> ready{false};
    {
        boost::asio::thread_pool pool{1};
        std::future<void> waiting = start_waiting(pool, wake_up, ready, never);
        std::this_thread::sleep_for(20ms);  // inside its wait
        pool.stop();
        pool.join();
    }
    ready = true;
    wake_up.raise();
}

TEST(WakeUp, APlainThreadWakesOnTheRaiseOrReturnsFalseAtItsBound) {
    WakeUp wake_up;
    std::atomic<bool> ready{false};
    EXPECT_FALSE(wake_up.wait_for([&] { return ready.load(); }, 5ms));

    std::future<bool> waiting =
        std::async(std::launch::async, [&] { return wake_up.wait_for([&] { return ready.load(); }, never); });
    std::this_thread::sleep_for(20ms);
    ready = true;
    wake_up.raise();
    ASSERT_EQ(waiting.wait_for(generous), std::future_status::ready);
    EXPECT_TRUE(waiting.get());
}

TEST(WakeUp, AWaitThatIsAlreadyReadyWaitsForNothing) {
    boost::asio::thread_pool pool{1};
    WakeUp wake_up;
    std::atomic<bool> ready{true};
    EXPECT_TRUE(wake_up.wait_for([&] { return ready.load(); }, never));
    EXPECT_EQ(start_waiting(pool, wake_up, ready, never).wait_for(generous), std::future_status::ready);
    pool.join();
}

}  // namespace
}  // namespace tlvn_link::state
