// The program entry: the asynchronous runtime and the main task on it.
#pragma once

namespace tlvn_link::startup {

// Builds an io_context run by one pool thread per hardware thread plus the
// calling thread, and runs async_main on it. Never returns.
[[noreturn]] void run_program(int argc, char** argv);

}  // namespace tlvn_link::startup
