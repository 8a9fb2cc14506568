// Loopback TCP ports for whole-process tests.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tlvn_harness {

// A port that was free a moment ago (bound to 0 and released). Another
// process may take it before the program binds it: a program that is to
// serve is started with start_serving (serving.hpp) instead.
[[nodiscard]] std::uint16_t free_tcp_port();

// The TCP ports on which process pid listens through sockets of its own:
// sockets that this process holds as well (inherited by the child) are left
// out. Read from /proc.
[[nodiscard]] std::vector<std::uint16_t> listening_ports(pid_t pid);

// Whether the TCP connection that process pid accepted on port from a peer
// whose end is peer_port has TCP_NODELAY set: read from the program's own
// socket, copied out of it with pidfd_getfd (the test's child may be copied
// from). Nothing when no such connection is found or the copy fails.
[[nodiscard]] std::optional<bool> accepted_no_delay(pid_t pid, std::uint16_t port, std::uint16_t peer_port);

// Holds a loopback port for as long as it lives: bound only (connections are
// refused, nothing else can take it) or listening (the port is taken).
class HeldPort {
public:
    enum class Mode { Refusing, Listening };
    explicit HeldPort(Mode mode = Mode::Refusing);
    ~HeldPort();
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    [[nodiscard]] std::uint16_t port() const noexcept { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// True when a TCP connection to 127.0.0.1:port is accepted right now.
[[nodiscard]] bool accepts_connection(std::uint16_t port);

}  // namespace tlvn_harness
