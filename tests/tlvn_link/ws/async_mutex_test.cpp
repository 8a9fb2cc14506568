#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/use_future.hpp>

#include "tlvn_link/ws/async_mutex.hpp"

namespace asio = boost::asio;
using namespace std::chrono_literals;

namespace tlvn_link::ws {
namespace {

constexpr auto generous = 60s;

asio::awaitable<void> yield_once() { co_await asio::post(co_await asio::this_coro::executor, asio::use_awaitable); }

// The pool's only thread releases the lock with a coroutine still queued for
// it and then sleeps in a blocking wait, as a connection task does while it
// waits for another thread. The plain thread must get the lock all the same.
TEST(AsyncMutex, PlainThreadGetsTheLockWhileEveryPoolThreadIsAsleep) {
    AsyncMutex mutex;
    asio::io_context pool;
    std::promise<void> held, queued_waiter_started, wake_pool;
    std::shared_future<void> pool_may_wake = wake_pool.get_future().share();
    std::atomic<bool> waiter_got_lock{false};

    asio::co_spawn(
        pool,
        [&]() -> asio::awaitable<void> {
            AsyncMutex::Guard guard = co_await mutex.lock();
            asio::co_spawn(
                pool,
                [&]() -> asio::awaitable<void> {
                    queued_waiter_started.set_value();
                    AsyncMutex::Guard mine = co_await mutex.lock();
                    waiter_got_lock = true;
                },
                asio::detached);
            co_await yield_once();  // the second coroutine queues up behind us
            held.set_value();
            co_await yield_once();
            guard.release();
            pool_may_wake.wait();  // the only pool thread is asleep from here
        },
        asio::detached);
    std::thread pool_thread([&] { pool.run(); });

    held.get_future().wait();
    auto plain = std::async(std::launch::async, [&] {
        AsyncMutex::Guard guard = mutex.lock_blocking();
        return guard.owns_lock();
    });
    const bool plain_got_it = plain.wait_for(generous) == std::future_status::ready;
    wake_pool.set_value();
    EXPECT_TRUE(plain_got_it);
    EXPECT_TRUE(plain.get());
    pool_thread.join();
    EXPECT_TRUE(waiter_got_lock) << "the queued coroutine gets its turn once the pool is awake";
}

// Coroutines on a pool and plain threads contend; one holder at a time, and
// every one of them gets through.
TEST(AsyncMutex, OneHolderAtATimeAmongCoroutinesAndPlainThreads) {
    AsyncMutex mutex;
    int holders = 0;
    int most_holders = 0;
    long total = 0;
    auto critical = [&] {
        most_holders = std::max(most_holders, ++holders);
        ++total;
        --holders;
    };
    constexpr int coroutines = 8, threads = 2, rounds = 500;
    asio::thread_pool pool(4);
    std::vector<std::future<void>> done;
    for (int i = 0; i < coroutines; ++i) {
        done.push_back(asio::co_spawn(
            pool,
            [&]() -> asio::awaitable<void> {
                for (int r = 0; r < rounds; ++r) {
                    AsyncMutex::Guard guard = co_await mutex.lock();
                    critical();
                }
            },
            asio::use_future));
    }
    for (int i = 0; i < threads; ++i) {
        done.push_back(std::async(std::launch::async, [&] {
            for (int r = 0; r < rounds; ++r) {
                AsyncMutex::Guard guard = mutex.lock_blocking();
                critical();
            }
        }));
    }
    for (auto& d : done) ASSERT_EQ(d.wait_for(generous), std::future_status::ready);
    pool.join();
    EXPECT_EQ(most_holders, 1);
    EXPECT_EQ(total, long{coroutines + threads} * rounds);
}

asio::awaitable<void> wait_for_turn(AsyncMutex& mutex, std::shared_ptr<int> kept_by_the_frame) {
    AsyncMutex::Guard guard = co_await mutex.lock();
    ++*kept_by_the_frame;
}

// Two coroutines wait, each on a context of its own. The lock's release wakes
// the first, whose context then goes before running it, so the second's turn
// never comes. The second's wait must still end with its own context: a
// waiter the mutex kept alive would keep whatever its frame holds, the mutex
// included, for good.
TEST(AsyncMutex, AWaiterEndsWithItsContextWhenTheWakeBeforeItWasLost) {
    AsyncMutex mutex;
    auto first_context = std::make_unique<asio::io_context>(1);
    auto second_context = std::make_unique<asio::io_context>(1);
    AsyncMutex::Guard held = mutex.lock_blocking();

    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    const std::weak_ptr<int> first_frame = first, second_frame = second;
    asio::co_spawn(*first_context, wait_for_turn(mutex, std::move(first)), asio::detached);
    first_context->poll();
    asio::co_spawn(*second_context, wait_for_turn(mutex, std::move(second)), asio::detached);
    second_context->poll();
    ASSERT_FALSE(second_frame.expired()) << "the second coroutine waits";

    held.release();
    first_context.reset();
    EXPECT_TRUE(first_frame.expired());
    second_context.reset();
    EXPECT_TRUE(second_frame.expired()) << "the second waiter outlived its context";
    EXPECT_TRUE(mutex.try_lock()) << "nobody holds the lock";
}

}  // namespace
}  // namespace tlvn_link::ws
