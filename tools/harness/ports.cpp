/*
 * Finds loopback ports and reads another process's sockets from /proc; the socket inodes under
 * /proc/PID/fd tie a process to rows of its /proc/PID/net/tcp table. listening_ports keeps the
 * listening rows whose inode the process holds and this one does not. accepted_no_delay finds one
 * connection's row and the descriptor that holds it, then reads the option through a copy of that
 * descriptor. HeldPort and free_tcp_port bind to port 0 and read back the port the kernel chose.
 */
#include "harness/ports.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tlvn_harness {
namespace {

// Port and address are stored in network byte order.
sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

[[noreturn]] void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

// A socket bound to an ephemeral loopback port; returns the descriptor.
int bind_ephemeral(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) fail("socket");
    sockaddr_in address = loopback(0);
    // Port 0 lets the kernel pick a free port; getsockname then tells which one.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        fail("bind");
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        fail("getsockname");
    }
    port = ntohs(address.sin_port);
    return fd;
}

namespace fs = std::filesystem;

// The inodes of the sockets that a process (its folder in /proc) holds.
std::set<unsigned long> socket_inodes(const fs::path& process) {
    constexpr std::string_view head = "socket:[";
    std::set<unsigned long> inodes;
    std::error_code error;
    for (fs::directory_iterator entry(process / "fd", error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        std::error_code link_error;
        const std::string target = fs::read_symlink(entry->path(), link_error).string();
        // A target looks like "socket:[12345]"; stoul reads the digits and stops at the closing
        // bracket.
        if (!link_error && target.starts_with(head)) inodes.insert(std::stoul(target.substr(head.size())));
    }
    return inodes;
}

// One row of a process's /proc/PID/net/tcp: the ends' ports, the state
// (0A is listening) and the socket's inode.
struct TcpRow {
    std::uint16_t local_port = 0;
    std::uint16_t remote_port = 0;
    std::string state;
    unsigned long inode = 0;
};

std::uint16_t port_of(const std::string& address) {
    // Reads the text after the colon as hexadecimal: "0100007F:1F90" gives port 8080.
    return static_cast<std::uint16_t>(std::stoul(address.substr(address.find(':') + 1), nullptr, 16));
}

std::vector<TcpRow> tcp_rows(const fs::path& process) {
    std::vector<TcpRow> rows;
    // Rows: slot, local address:port, remote address:port, state, queues,
    // timer, retransmits, uid, timeout, inode; addresses, ports and state in
    // hexadecimal.
    std::ifstream table(process / "net" / "tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream row(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        // A line that does not parse into all ten fields is skipped.
        if (!(row >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        rows.push_back({port_of(local), port_of(remote), state, inode});
    }
    return rows;
}

// The descriptor under which a process holds the socket with this inode.
std::optional<int> descriptor_of(const fs::path& process, unsigned long inode) {
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    std::error_code error;
    for (fs::directory_iterator entry(process / "fd", error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        std::error_code link_error;
        if (fs::read_symlink(entry->path(), link_error).string() == wanted && !link_error)
            return std::stoi(entry->path().filename().string());
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::uint16_t> listening_ports(pid_t pid) {
    const fs::path process = "/proc/" + std::to_string(pid);
    // Before its exec the child still holds this process's sockets, such as a HeldPort's; leaving
    // out inodes this process also holds keeps those from counting as the program's.
    const std::set<unsigned long> its = socket_inodes(process);
    const std::set<unsigned long> ours = socket_inodes("/proc/self");
    std::vector<std::uint16_t> ports;
    // The table lists the connections of the whole network namespace, so only rows whose inode the
    // process holds are its own.
    for (const TcpRow& row : tcp_rows(process))
        if (row.state == "0A" && its.contains(row.inode) && !ours.contains(row.inode)) ports.push_back(row.local_port);
    return ports;
}

std::optional<bool> accepted_no_delay(pid_t pid, std::uint16_t port, std::uint16_t peer_port) {
    const fs::path process = "/proc/" + std::to_string(pid);
    std::optional<int> descriptor;
    for (const TcpRow& row : tcp_rows(process))
        if (row.local_port == port && row.remote_port == peer_port) descriptor = descriptor_of(process, row.inode);
    if (!descriptor) return std::nullopt;
    // A copy of the program's descriptor: the same socket, so its options.
    const int process_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (process_fd < 0) return std::nullopt;
    const int copy = static_cast<int>(::syscall(SYS_pidfd_getfd, process_fd, *descriptor, 0));
    ::close(process_fd);
    if (copy < 0) return std::nullopt;
    int on = 0;
    socklen_t length = sizeof on;
    const bool read = ::getsockopt(copy, IPPROTO_TCP, TCP_NODELAY, &on, &length) == 0;
    ::close(copy);
    if (!read) return std::nullopt;
    return on != 0;
}

std::uint16_t free_tcp_port() {
    std::uint16_t port = 0;
    ::close(bind_ephemeral(port));
    return port;
}

HeldPort::HeldPort(Mode mode) {
    fd_ = bind_ephemeral(port_);
    // Refusing mode stops after bind: a bound socket that does not listen refuses connections, yet
    // keeps the port taken. Listening mode allows a backlog of 16.
    if (mode == Mode::Listening && ::listen(fd_, 16) != 0) {
        ::close(fd_);
        fail("listen");
    }
}

HeldPort::~HeldPort() { ::close(fd_); }

bool accepts_connection(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = loopback(port);
    // A blocking connect; on loopback, a port with no listener is refused at once.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace tlvn_harness
