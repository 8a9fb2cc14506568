// Loopback TCP ports for whole-process tests.
#pragma once

#include <cstdint>

namespace tlvn_e2e {

// A port that was free a moment ago (bound to 0 and released), for the
// program to bind itself.
[[nodiscard]] std::uint16_t free_tcp_port();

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

}  // namespace tlvn_e2e
