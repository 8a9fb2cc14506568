#include "tlvn_link/ws/async_mutex.hpp"

#include <functional>
#include <memory>
#include <utility>

#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace asio = boost::asio;

namespace tlvn_link::ws {
namespace {

// Wraps a coroutine's completion handler so that waking resumes it on its
// own executor, never inline in the thread that releases the lock.
template <class Handler>
std::function<void()> resumer(Handler handler) {
    auto executor = asio::get_associated_executor(handler);
    auto shared = std::make_shared<Handler>(std::move(handler));
    return [executor, shared] { asio::post(executor, [shared] { (*shared)(); }); };
}

}  // namespace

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
    co_await asio::async_initiate<decltype(asio::use_awaitable), void()>(
        [this](auto handler) {
            std::function<void()> wake = resumer(std::move(handler));
            std::unique_lock lock(state_);
            if (locked_) {
                async_waiters_.push_back(std::move(wake));
                return;
            }
            lock.unlock();
            wake();
        },
        asio::use_awaitable);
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
            woken = std::move(async_waiters_.front());
            async_waiters_.pop_front();
        }
    }
    if (woken) woken();
}

}  // namespace tlvn_link::ws
