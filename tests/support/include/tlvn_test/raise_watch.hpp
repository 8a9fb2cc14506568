// Tells whether a hand-off's wake-up was raised after its flags changed: a
// plain thread waits on it with a poll that no test lives to see, so only a
// raise can end the wait while the test still looks.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <utility>

#include "tlvn_link/state/wake_up.hpp"

namespace tlvn_test {

class RaiseWatch {
public:
    // Returns once the watcher is inside its wait. ready is the waiting
    // side's own condition; it must not hold yet.
    RaiseWatch(tlvn_link::state::WakeUp& wake_up, std::function<bool()> ready)
        : wake_up_(wake_up), ready_(std::move(ready)) {
        std::promise<bool> entered;
        std::future<bool> inside = entered.get_future();
        watcher_ = std::thread([this, entered = std::move(entered)]() mutable {
            bool first = true;
            // The condition is first tested under the wake-up's own lock,
            // and the wait begins before that lock is let go: a raise from
            // then on reaches this wait.
            woken_ = wake_up_.wait_for(
                [&] {
                    const bool ready_now = released_.load() || ready_();
                    if (std::exchange(first, false)) entered.set_value(ready_now);
                    return ready_now;
                },
                never);
            done_.set_value();
        });
        ready_at_start_ = inside.get();
    }

    ~RaiseWatch() {
        released_.store(true);
        wake_up_.raise();
        watcher_.join();
    }

    RaiseWatch(const RaiseWatch&) = delete;
    RaiseWatch& operator=(const RaiseWatch&) = delete;

    // False when the condition already held as the watch began: it shows
    // nothing then.
    [[nodiscard]] bool began_unready() const noexcept { return !ready_at_start_; }

    // True once a raise has ended the wait with the condition holding; the
    // guard only bounds a wait that nothing ends.
    [[nodiscard]] bool woken(std::chrono::milliseconds guard = std::chrono::seconds(60)) {
        if (done_future_.wait_for(guard) != std::future_status::ready) return false;
        return woken_ && !released_.load();
    }

private:
    static constexpr std::chrono::milliseconds never = std::chrono::hours(24);

    tlvn_link::state::WakeUp& wake_up_;
    std::function<bool()> ready_;
    std::atomic<bool> released_{false};
    bool ready_at_start_ = false;
    bool woken_ = false;
    std::promise<void> done_;
    std::future<void> done_future_ = done_.get_future();
    std::thread watcher_;
};

}  // namespace tlvn_test
