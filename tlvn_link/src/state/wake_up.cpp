#include "tlvn_link/state/wake_up.hpp"

#include <algorithm>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "tlvn_link/state/wake_timer.hpp"

namespace asio = boost::asio;

namespace tlvn_link::state {

void WakeUp::raise() {
    std::vector<Waker> woken;
    {
        // Taken even with nobody waiting: a plain waiter that tested its
        // condition before the change is inside its wait by now.
        std::lock_guard lock(mutex_);
        ++generation_;
        woken.swap(waiters_);
    }
    raised_.notify_all();
    for (const Waker& waiter : woken) waiter.wake();
}

bool WakeUp::wait_for(const Ready& ready, std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return raised_.wait_for(lock, bound, ready);
}

void WakeUp::forget(const void* wait) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiters_, [&](const Waker& kept) { return kept.wait == wait; });
}

asio::awaitable<void> WakeUp::next_raise(std::uint64_t seen, std::chrono::milliseconds bound) {
    // Its timer ends at the poll; a raise wakes it sooner.
    const WakeTimer wake(co_await asio::this_coro::executor);
    Waker waker = wake.waker();
    const Forget forget_on_exit{this, waker.wait};
    asio::steady_timer* const timer = &wake.timer();
    timer->expires_after(bound);
    constexpr auto token = asio::as_tuple(asio::use_awaitable);
    // Plain captures only: the compiler destroys a lambda temporary of a
    // co_await expression twice when its captures own something.
    Waker* const pending = &waker;
    (void)co_await asio::async_initiate<decltype(token), void(boost::system::error_code)>(
        [this, seen, timer, pending](auto handler) {
            // Published and begun under the lock: a raise takes the waiters
            // under it, so its wake comes after the wait has begun.
            // Nothing of this lambda is read once the wait has begun, since
            // its end may resume the frame that holds it on another thread.
            std::lock_guard lock(mutex_);
            if (generation_ == seen)
                waiters_.push_back(std::move(*pending));
            else
                timer->expires_after(std::chrono::milliseconds(0));  // raised between the test and here
            timer->async_wait(std::move(handler));
        },
        token);
}

asio::awaitable<void> WakeUp::async_wait(Ready ready, std::chrono::milliseconds poll) {
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(mutex_);
            seen = generation_;
        }
        if (ready()) co_return;
        co_await next_raise(seen, poll);
    }
}

}  // namespace tlvn_link::state
