// The timer a coroutine waits on, without holding a thread, until another
// thread or task wakes it. It ends at time_point::max unless the waiter moves
// it: a wake cancels it, on its own executor.
//
// Lifetime: a Waker holds the timer weakly and its executor by value. A wake
// after the timer has gone does nothing; but the executor's context must
// still exist when a wake runs, so whoever keeps a Waker drops it as the
// waiting frame ends, which the frame also does when its context is destroyed
// with the wait pending.
#pragma once

#include <memory>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include "tlvn_link/state/waker.hpp"

namespace tlvn_link::state {

class WakeTimer {
public:
    explicit WakeTimer(const boost::asio::any_io_executor& executor);
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    [[nodiscard]] boost::asio::steady_timer& timer() const noexcept { return *timer_; }

    // Its wake cancels the timer at once when called on the timer's executor,
    // through a post from anywhere else.
    [[nodiscard]] Waker waker() const;

private:
    std::shared_ptr<boost::asio::steady_timer> timer_;
};

}  // namespace tlvn_link::state
