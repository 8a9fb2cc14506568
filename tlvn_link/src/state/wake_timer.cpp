/*
 * Builds the shared steady_timer and the waker that cancels it.
 */
#include "tlvn_link/state/wake_timer.hpp"

#include <boost/asio/dispatch.hpp>

namespace asio = boost::asio;

namespace tlvn_link::state {

WakeTimer::WakeTimer(const asio::any_io_executor& executor)
    : timer_(std::make_shared<asio::steady_timer>(executor, asio::steady_timer::time_point::max())) {}

Waker WakeTimer::waker() const {
    // wait is the timer's address, so WakeUp::forget can find this waker again; the waker holds
    // only a weak_ptr and does not keep the timer alive.
    return {timer_.get(), [executor = timer_->get_executor(), weak = std::weak_ptr(timer_)] {
                asio::dispatch(executor, [weak] {
                    // When the timer is already gone, the wake does nothing.
                    if (const auto timer = weak.lock()) timer->cancel();
                });
            }};
}

}  // namespace tlvn_link::state
