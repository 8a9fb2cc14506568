// The main task: every start-up step, then the server.
#pragma once

#include <boost/asio/awaitable.hpp>

#include "tlvn_link/startup/runtime.hpp"

namespace tlvn_link::startup {

inline constexpr const char* version_text = "0.13.1.0";

// Never returns: it ends the process with 0 when the server ends; every
// failure on the way is fatal.
boost::asio::awaitable<void> async_main(int argc, char** argv, ProgramParts parts);

}  // namespace tlvn_link::startup
