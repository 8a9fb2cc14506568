#include "sim_lost.hpp"

#include <chrono>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "commands_log.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace asio = boost::asio;

namespace tlvn_link::commands {
namespace {

// Announced and then ended; false while nothing is lost.
bool announce_if_sim_lost() {
    if (!state::SIM_CONNECTED.test() || !state::SIM_QUIT.test()) return false;
    TLVN_WARN(log_target, "_____________________________________________________");
    TLVN_WARN(log_target, "************** Connection with sim has been lost, shutting down in 1 seconds");
    return true;
}

asio::awaitable<void> end_after_a_second() {
    asio::steady_timer timer(co_await asio::this_coro::executor, std::chrono::seconds(1));
    // Whatever ends the wait, the process ends.
    (void)co_await timer.async_wait(asio::as_tuple(asio::use_awaitable));
    fatal::end_process(0);
}

}  // namespace

asio::awaitable<void> shut_down_if_sim_lost() {
    if (!announce_if_sim_lost()) co_return;
    co_await end_after_a_second();
}

void start_shut_down_if_sim_lost(const asio::any_io_executor& executor) {
    if (announce_if_sim_lost()) asio::co_spawn(executor, end_after_a_second(), asio::detached);
}

}  // namespace tlvn_link::commands
