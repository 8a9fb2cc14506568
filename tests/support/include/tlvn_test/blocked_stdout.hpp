// Standard output as a host that stopped reading leaves it: a pipe that is
// full and whose read end stays open, unread. For a test's child process
// only (POSIX).
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace tlvn_test {

// Every later write to standard output blocks; the process ends with 3 when
// the pipe cannot be made.
inline void block_standard_output() {
    int ends[2];
    if (::pipe(ends) != 0) std::_Exit(3);
    const int flags = ::fcntl(ends[1], F_GETFL);
    (void)::fcntl(ends[1], F_SETFL, flags | O_NONBLOCK);
    const std::string filler(4096, 'f');
    while (::write(ends[1], filler.data(), filler.size()) > 0) {
    }
    (void)::fcntl(ends[1], F_SETFL, flags);
    if (::dup2(ends[1], STDOUT_FILENO) < 0) std::_Exit(3);
}

}  // namespace tlvn_test
#endif
