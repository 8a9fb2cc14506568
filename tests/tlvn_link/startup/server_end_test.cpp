#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tlvn_link/startup/runtime.hpp"
#include "harness/read_file.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace tlvn_link::startup {
namespace {

// A port that nothing listens on now.
std::uint16_t free_port() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(probe);
    return ntohs(address.sin_port);
}

// Shuts down for reading the process's socket listening on port, once it
// exists: every accept on it fails from then on.
void shut_down_listener_when_up(std::uint16_t port) {
    for (;;) {
        for (int fd = 3; fd < 1024; ++fd) {
            sockaddr_in address{};
            socklen_t size = sizeof address;
            int listening = 0;
            socklen_t flag_size = sizeof listening;
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) continue;
            if (address.sin_family != AF_INET || ntohs(address.sin_port) != port) continue;
            if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flag_size) != 0 || !listening) continue;
            ::shutdown(fd, SHUT_RD);
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
}

// The whole program, no simulator to be found, its server made to fail.
void run_until_the_server_ends(const fs::path& profile, std::uint16_t port) {
    ::setenv("USERPROFILE", profile.c_str(), 1);
    ::setenv("SIMCONNECT_STANDIN", "127.0.0.1:1", 1);
    std::thread(shut_down_listener_when_up, port).detach();
    char name[] = "tlvn_link";
    char* argv[] = {name, nullptr};
    run_program(1, argv);
    std::_Exit(1);
}

using tlvn_harness::read_file;

// The child runs the test again from the start, with a port of its own.
// When the server ends, the process writes the server's error record and
// ends with exit code 0.
TEST(ServerEnd, TheServerErrorRecordThenExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const fs::path profile = fs::current_path() / "tlvn_server_end_profile";
    const fs::path folder = profile / "AppData/LocalLow/Orvelle, Inc/Talverin";
    const std::uint16_t port = free_port();
    std::error_code ignored;
    fs::remove_all(profile, ignored);
    fs::create_directories(folder);
    std::ofstream(folder / "config.json")
        << R"({"sim_port":)" << port << R"(,"database":"d","key_bindings":[0,0,0,0,0]})";

    EXPECT_EXIT(run_until_the_server_ends(profile, port), ::testing::ExitedWithCode(0), "");
    const std::string log = read_file(folder / "talverin.log");
    EXPECT_NE(log.find("[ERROR] <tlvn_link::ws:"), std::string::npos) << log;
    EXPECT_NE(log.find(">:server error: " + std::make_error_code(std::errc::invalid_argument).message() + "\r\n"),
              std::string::npos)
        << log;
    fs::remove_all(profile, ignored);
}

}  // namespace
}  // namespace tlvn_link::startup
