#include "tlvn_link/ws/async_mutex.hpp"

#include <functional>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "tlvn_link/state/wake_timer.hpp"
#include "use_tuple.hpp"
namespace asio = boost::asio;

namespace tlvn_link::ws {

AsyncMutex::Guard& AsyncMutex::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        release();
        owner_ = std::exchange(other.owner_, nullptr);
    }
    return *this;
}

void AsyncMutex::Guard::release() noexcept {
    if (AsyncMutex* owner = std::exchange(owner_, nullptr)) owner->unlock();
}

bool AsyncMutex::try_lock() noexcept {
    std::lock_guard lock(state_);
    if (locked_) return false;
    locked_ = true;
    return true;
}

asio::awaitable<void> AsyncMutex::wait_for_release() {
    const state::WakeTimer wake(co_await asio::this_coro::executor);
    state::Waker waiter = wake.waker();
    // Off the list once the wait has ended, by a wake-up or with the context.
    struct Registered {
        AsyncMutex& mutex;
        const void* wait;
        ~Registered() { mutex.forget(wait); }
    };
    const Registered registered{*this, waiter.wait};
    // The initiation captures plain pointers only: GCC 12 may destroy the
    // temporaries of a co_await expression twice.
    (void)co_await asio::async_initiate<decltype(use_tuple), void(boost::system::error_code)>(
        [mutex = this, wait = &wake.timer(), queued = &waiter](auto handler) {
            std::unique_lock lock(mutex->state_);
            if (!mutex->locked_) {
                lock.unlock();
                // Released meanwhile: try again, on the executor, not inline.
                const auto executor = asio::get_associated_executor(handler);
                asio::post(executor, [handler = std::move(handler)]() mutable {
                    std::move(handler)(boost::system::error_code{});
                });
                return;
            }
            // Begun under the lock, so that no wake-up comes before the wait;
            // once the lock is released, the waiter may be resumed on another
            // thread, and nothing here is touched again.
            wait->async_wait(std::move(handler));
            mutex->async_waiters_.push_back(std::move(*queued));
        },
        use_tuple);
}

asio::awaitable<AsyncMutex::Guard> AsyncMutex::lock() {
    while (!try_lock()) co_await wait_for_release();
    co_return Guard(this);
}

AsyncMutex::Guard AsyncMutex::lock_blocking() {
    std::unique_lock lock(state_);
    if (!locked_) {
        locked_ = true;
        return Guard(this);
    }
    BlockingWaiter waiter;
    blocking_waiters_.push_back(&waiter);
    waiter.granted_signal.wait(lock, [&] { return waiter.granted; });
    return Guard(this);
}

void AsyncMutex::forget(const void* waiter) noexcept {
    std::lock_guard lock(state_);
    std::erase_if(async_waiters_, [waiter](const state::Waker& queued) { return queued.wait == waiter; });
}

void AsyncMutex::unlock() noexcept {
    std::function<void()> woken;
    {
        std::lock_guard lock(state_);
        if (!blocking_waiters_.empty()) {
            BlockingWaiter* next = blocking_waiters_.front();
            blocking_waiters_.pop_front();
            next->granted = true;  // the lock passes on without ever being free
            next->granted_signal.notify_one();
            return;
        }
        locked_ = false;
        if (!async_waiters_.empty()) {
            woken = std::move(async_waiters_.front().wake);
            async_waiters_.pop_front();
        }
    }
    if (woken) woken();
}

}  // namespace tlvn_link::ws
