// A small pool for work that blocks its thread (reading a dump back, writing
// an airport file), so that neither the connection that asked for it nor any
// other waits on a runtime thread while it runs.
#pragma once

#include <functional>

#include <boost/asio/awaitable.hpp>

namespace tlvn_link::commands {

// Runs work on the pool and resumes the caller on its own executor once it is
// done; an exception work throws is rethrown there. The caller awaits it at
// once, so work outlives it.
boost::asio::awaitable<void> run_blocking(const std::function<void()>& work);

}  // namespace tlvn_link::commands
