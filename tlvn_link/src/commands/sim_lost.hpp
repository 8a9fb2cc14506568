// The shutdown that follows the loss of the simulator.
#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>

namespace tlvn_link::commands {

// Checked for every item a client sends: once the simulator connection had
// opened and has since quit, writes the two warn records and ends the
// process with exit code 0 one second later. The calling task waits that
// second on a timer; its thread does not. Otherwise returns at once.
boost::asio::awaitable<void> shut_down_if_sim_lost();

// The same for a callback that cannot wait: the second passes on a task of
// its own on executor, and the callback returns.
void start_shut_down_if_sim_lost(const boost::asio::any_io_executor& executor);

}  // namespace tlvn_link::commands
