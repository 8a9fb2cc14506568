/*
 * Wraps one blocking TCP client connection over either Winsock or POSIX sockets, keeping the
 * native handle in an intptr_t field where -1 means closed. connect resolves the host and port,
 * tries each resolved address in turn, keeps the first that connects and turns off Nagle batching
 * on it. send_all and recv_all push every byte through transfer_all, which loops until the whole
 * buffer has moved or one call moves nothing. close can be called any number of times; connect and
 * the destructor both call it.
 */
#include "socket.hpp"

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace simconnect_standin::client {

namespace {

#if defined(_WIN32)
using native_socket = SOCKET;
// Winsock raises no SIGPIPE on a closed peer, so send needs no flag here.
constexpr int send_flags = 0;
void close_native(native_socket s) { ::closesocket(s); }
bool networking_ready() {
    // The function-local static runs WSAStartup once, on the first call; every later call returns
    // that first result.
    static const bool ready = [] {
        WSADATA data;
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}
#else
using native_socket = int;
// A peer that went away must give an error, not SIGPIPE.
constexpr int send_flags = MSG_NOSIGNAL;
void close_native(native_socket s) { ::close(s); }
bool networking_ready() { return true; }
#endif

// Turns the stored intptr_t back into the platform handle; SOCKET is pointer-sized, so the round
// trip keeps its value.
native_socket native(std::intptr_t fd) { return static_cast<native_socket>(fd); }

// Moves all size bytes through one send or recv after another; false once
// one of them moves nothing.
template <class Byte, class Op>
bool transfer_all(Byte* p, std::size_t size, Op op) {
    while (size > 0) {
        // send and recv take an int count, so each call moves at most 2^30 bytes; 3 GiB goes as
        // three 1 GiB calls.
        const int chunk = size > (1u << 30) ? (1 << 30) : static_cast<int>(size);
        const auto n = op(p, chunk);
        // Zero is an orderly close by the peer and a negative value is an error or a closed
        // socket; the bytes already moved are not undone.
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

Socket::~Socket() { close(); }

bool Socket::connect(const std::string& host, std::uint16_t port) {
    // Drops any earlier connection, so a failed connect leaves the socket closed rather than still
    // on the old peer.
    close();
    if (!networking_ready()) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    // The port goes in as a decimal service string; on failure nothing was allocated, so there is
    // nothing to free.
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        native_socket s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
#if defined(_WIN32)
        if (s == INVALID_SOCKET) continue;
#else
        if (s < 0) continue;
#endif
        if (::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) {
            // Every call is a small request waiting for its reply.
            int one = 1;
            ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&one), sizeof one);
            // fd_ is set only after a successful connect, so is_open means connected.
            fd_ = static_cast<std::intptr_t>(s);
            break;
        }
        close_native(s);
    }
    ::freeaddrinfo(found);
    return is_open();
}

bool Socket::send_all(const void* data, std::size_t size) {
    return transfer_all(static_cast<const char*>(data), size, [this](const char* p, int chunk) {
        // The open check runs before every chunk; on a closed socket it yields -1, so the send
        // fails, but a zero size returns true at once.
        return is_open() ? ::send(native(fd_), p, chunk, send_flags) : -1;
    });
}

bool Socket::recv_all(void* data, std::size_t size) {
    return transfer_all(static_cast<char*>(data), size,
                        [this](char* p, int chunk) { return is_open() ? ::recv(native(fd_), p, chunk, 0) : -1; });
}

void Socket::close() {
    // A second close, or a close on a never-opened socket, does nothing.
    if (!is_open()) return;
    close_native(native(fd_));
    fd_ = invalid;
}

}  // namespace simconnect_standin::client
