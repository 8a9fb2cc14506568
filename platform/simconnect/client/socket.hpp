// A plain blocking TCP client socket; the only place that knows whether it
// runs on POSIX sockets or Winsock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace simconnect_standin::client {

class Socket {
public:
    Socket() = default;
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Connects to host:port; false when nothing accepts there.
    bool connect(const std::string& host, std::uint16_t port);
    bool send_all(const void* data, std::size_t size);
    bool recv_all(void* data, std::size_t size);
    void close();
    bool is_open() const { return fd_ != invalid; }

private:
    static constexpr std::intptr_t invalid = -1;
    std::intptr_t fd_ = invalid;
};

}  // namespace simconnect_standin::client
