// A one-permit lock that coroutines wait for without holding a thread, and
// that plain threads can take with a blocking wait.
//
// Blocking waiters are handed the lock directly; a waiting coroutine is only
// woken to try again. A coroutine that has been woken but not yet scheduled
// therefore never owns the lock, so a dedicated thread can always get it even
// when every pool thread is asleep in some blocking wait.
//
// A waiting coroutine waits on a timer of its own executor
// (state::WakeTimer): when its context shuts down, the wait ends there with
// everything else that waits there, also when the waiter woken before it was
// lost with another context and never passed the lock on.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

#include <boost/asio/awaitable.hpp>

#include "tlvn_link/state/waker.hpp"

namespace tlvn_link::ws {

class AsyncMutex {
public:
    class Guard {
    public:
        Guard() = default;
        explicit Guard(AsyncMutex* owner) noexcept : owner_(owner) {}
        Guard(Guard&& other) noexcept : owner_(other.owner_) { other.owner_ = nullptr; }
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard() { release(); }

        void release() noexcept;
        [[nodiscard]] bool owns_lock() const noexcept { return owner_ != nullptr; }

    private:
        AsyncMutex* owner_ = nullptr;
    };

    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex&) = delete;
    AsyncMutex& operator=(const AsyncMutex&) = delete;

    // Suspends the calling coroutine until it holds the lock.
    boost::asio::awaitable<Guard> lock();

    // Blocks the calling thread until it holds the lock.
    Guard lock_blocking();

    [[nodiscard]] bool try_lock() noexcept;

private:
    struct BlockingWaiter {
        std::condition_variable granted_signal;
        bool granted = false;
    };

    boost::asio::awaitable<void> wait_for_release();
    void forget(const void* waiter) noexcept;
    void unlock() noexcept;

    std::mutex state_;
    bool locked_ = false;
    std::deque<BlockingWaiter*> blocking_waiters_;
    std::deque<state::Waker> async_waiters_;
};

}  // namespace tlvn_link::ws
