/*
 * Flushes stdout and stderr, then exits without running static destructors or atexit handlers.
 */
#include "startup/end_process.hpp"

#include <cstdio>
#include <cstdlib>

namespace tlvn_link::startup {

void end_process(int code) noexcept {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace tlvn_link::startup
