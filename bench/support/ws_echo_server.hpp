// The smallest WebSocket server this stack allows: Boost.Beast on one
// thread, each message sent back as it came. It measures what the machine
// and the libraries can do, without any of the program's work.
#pragma once

#include <cstdint>
#include <memory>

namespace tlvn_bench {

class WsEchoServer {
public:
    // Listens on a free loopback port at once and serves until destroyed.
    WsEchoServer();
    ~WsEchoServer();
    WsEchoServer(const WsEchoServer&) = delete;
    WsEchoServer& operator=(const WsEchoServer&) = delete;

    [[nodiscard]] std::uint16_t port() const noexcept { return port_; }

private:
    struct Io;
    std::unique_ptr<Io> io_;
    std::uint16_t port_ = 0;
};

}  // namespace tlvn_bench
