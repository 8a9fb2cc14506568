#include "tlvn_link/state/wake_up.hpp"

#include <algorithm>
#include <utility>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace asio = boost::asio;

namespace tlvn_link::state {

// One suspended coroutine, waiting on a timer of its own that ends at the
// poll. A raise cancels the timer through a post to its executor, so that
// only the runtime ever touches it after the wait has begun.
struct WakeUp::Waiter : std::enable_shared_from_this<Waiter> {
    explicit Waiter(asio::any_io_executor executor) : timer(std::move(executor)) {}

    void cut_short() {
        asio::post(timer.get_executor(), [self = shared_from_this()] { self->timer.cancel(); });
    }

    asio::steady_timer timer;
};

void WakeUp::raise() {
    std::vector<std::shared_ptr<Waiter>> woken;
    {
        // Taken even with nobody waiting: a plain waiter that tested its
        // condition before the change is inside its wait by now.
        std::lock_guard lock(mutex_);
        ++generation_;
        woken.swap(waiters_);
    }
    raised_.notify_all();
    for (const auto& waiter : woken) waiter->cut_short();
}

bool WakeUp::wait_for(const Ready& ready, std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return raised_.wait_for(lock, bound, ready);
}

void WakeUp::forget(const Waiter* waiter) {
    std::lock_guard lock(mutex_);
    std::erase_if(waiters_, [&](const auto& kept) { return kept.get() == waiter; });
}

asio::awaitable<void> WakeUp::next_raise(std::uint64_t seen, std::chrono::milliseconds bound) {
    const asio::any_io_executor executor = co_await asio::this_coro::executor;
    auto waiter = std::make_shared<Waiter>(executor);
    // Forgotten however the frame ends, also when its runtime is destroyed
    // with the wait pending: no later raise may post to a runtime gone.
    const Forget forget_on_exit{this, waiter.get()};
    waiter->timer.expires_after(bound);
    constexpr auto token = asio::as_tuple(asio::use_awaitable);
    // Plain captures only: the compiler destroys a lambda temporary of a
    // co_await expression twice when its captures own something.
    Waiter* const pending = waiter.get();
    (void)co_await asio::async_initiate<decltype(token), void(boost::system::error_code)>(
        [this, seen, pending](auto handler) {
            // Published and begun under the lock: a raise takes the waiters
            // under it, so its posted cancel comes after the wait has begun.
            // Nothing of this lambda is read once the wait has begun, since
            // its end may resume the frame that holds it on another thread.
            std::lock_guard lock(mutex_);
            if (generation_ == seen)
                waiters_.push_back(pending->shared_from_this());
            else
                pending->timer.expires_after(std::chrono::milliseconds(0));  // raised between the test and here
            pending->timer.async_wait(std::move(handler));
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
