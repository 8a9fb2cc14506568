// A wake-up for one hand-off. Whoever changes the hand-off's flags raises it
// after the change; whoever waits for them re-tests at once instead of at its
// next poll. The poll stays as an upper bound, so a change that is never
// raised is still seen.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "tlvn_link/state/waker.hpp"

namespace tlvn_link::state {

class WakeUp {
public:
    using Ready = std::function<bool()>;

    WakeUp() = default;
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;

    // Wakes every waiter of either kind; never blocks beyond its own mutex.
    void raise();

    // Plain threads: blocks until ready() holds or bound has passed; returns
    // ready().
    bool wait_for(const Ready& ready, std::chrono::milliseconds bound);

    // Coroutines: gives up the thread until ready() holds, testing it after
    // every raise and at least once per poll.
    boost::asio::awaitable<void> async_wait(Ready ready, std::chrono::milliseconds poll);

private:
    struct Forget {
        WakeUp* wake_up;
        const void* wait;
        ~Forget() { wake_up->forget(wait); }
    };
    boost::asio::awaitable<void> next_raise(std::uint64_t seen, std::chrono::milliseconds bound);
    void forget(const void* wait);

    std::mutex mutex_;
    std::condition_variable raised_;
    std::uint64_t generation_ = 0;
    std::vector<Waker> waiters_;
};

}  // namespace tlvn_link::state
