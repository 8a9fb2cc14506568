/*
 * Finds and holds loopback TCP ports for whole-process tests. bind_ephemeral binds to port 0 so
 * the kernel picks a free port, then reads that port back with getsockname. free_tcp_port releases
 * the port at once, while HeldPort keeps the descriptor until it is destroyed, optionally
 * listening on it. listening_ports reads a process's TCP table under /proc and keeps the listening
 * rows whose socket inode that process holds and this one does not. Failing socket, bind,
 * getsockname or listen calls throw std::runtime_error carrying the call's name and strerror text.
 */
#include "support/ports.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tlvn_e2e {
namespace {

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
    // Port 0 lets the kernel choose a free ephemeral port; getsockname below tells which one it
    // took.
    sockaddr_in address = loopback(0);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        fail("bind");
    }
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        fail("getsockname");
    }
    // sin_port is in network byte order, hence ntohs.
    port = ntohs(address.sin_port);
    return fd;
}

namespace fs = std::filesystem;

// The inodes of the sockets that a process (its folder in /proc) holds.
std::set<unsigned long> socket_inodes(const fs::path& process) {
    // A descriptor that is a socket links to "socket:[inode]"; stoul stops at the closing bracket,
    // so "socket:[12345]" gives 12345.
    constexpr std::string_view head = "socket:[";
    std::set<unsigned long> inodes;
    std::error_code error;
    // Errors end the walk quietly: a process that has exited or an unreadable fd folder gives an
    // empty set, and links that cannot be read are skipped.
    for (fs::directory_iterator entry(process / "fd", error); !error && entry != fs::directory_iterator();
         entry.increment(error)) {
        std::error_code link_error;
        const std::string target = fs::read_symlink(entry->path(), link_error).string();
        if (!link_error && target.starts_with(head)) inodes.insert(std::stoul(target.substr(head.size())));
    }
    return inodes;
}

}  // namespace

std::vector<std::uint16_t> listening_ports(pid_t pid) {
    const fs::path process = "/proc/" + std::to_string(pid);
    const std::set<unsigned long> its = socket_inodes(process);
    // A socket held by both processes is left out, so a port this test process holds itself never
    // counts as the child's.
    const std::set<unsigned long> ours = socket_inodes("/proc/self");
    std::vector<std::uint16_t> ports;
    // Rows: slot, local address:port, remote address:port, state (0A is
    // listening), queues, timer, retransmits, uid, timeout, inode; addresses,
    // ports and state in hexadecimal.
    std::ifstream table(process / "net" / "tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        std::istringstream row(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        // Rows that do not parse into all ten fields are skipped.
        if (!(row >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode))
            continue;
        if (state != "0A" || !its.contains(inode) || ours.contains(inode)) continue;
        // The local field is hexadecimal "address:port", so "0100007F:1F90" gives port 8080.
        ports.push_back(static_cast<std::uint16_t>(std::stoul(local.substr(local.find(':') + 1), nullptr, 16)));
    }
    return ports;
}

std::uint16_t free_tcp_port() {
    std::uint16_t port = 0;
    ::close(bind_ephemeral(port));
    return port;
}

HeldPort::HeldPort(Mode mode) {
    fd_ = bind_ephemeral(port_);
    // In Refusing mode there is no listen, so connections are refused while the bound port still
    // keeps others from binding it.
    if (mode == Mode::Listening && ::listen(fd_, 16) != 0) {
        ::close(fd_);
        fail("listen");
    }
}

HeldPort::~HeldPort() { ::close(fd_); }

// A blocking connect that returns once the handshake completes or fails; the socket is closed
// right away either way.
bool accepts_connection(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const sockaddr_in address = loopback(port);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

}  // namespace tlvn_e2e
