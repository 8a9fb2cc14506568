// The real tlvn_link binary as a child process: chosen environment, working
// folder and arguments, standard output and error captured to files, killed
// when the handle goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tlvn_harness {

class TempRoot;
class HeldPort;

using namespace std::chrono_literals;

// Exit codes as Linux reports them: -1 shows as 255. A child ended by a
// signal reports 128 + the signal number.
inline constexpr int exit_code_fatal_after_hook = 255;
inline constexpr int exit_code_fatal_before_hook = 101;

// Generous: the tests run in parallel on small, loaded machines.
inline constexpr std::chrono::milliseconds default_wait = 60s;

// The program's path as built.
[[nodiscard]] std::filesystem::path tlvn_link_binary();

struct LaunchOptions {
    // The program started: tlvn_link, or one of its test builds.
    std::filesystem::path binary = tlvn_link_binary();
    // USERPROFILE; left out of the environment when unset.
    std::optional<std::string> user_profile;
    // SIMCONNECT_STANDIN ("host:port"); unset means a loopback port on which
    // nothing listens, held for the child's lifetime.
    std::optional<std::string> simconnect_standin;
    // DISPLAY; left out of the environment when unset.
    std::optional<std::string> display;
    std::filesystem::path working_dir;
    // After the program name: one word selects an export mode.
    std::vector<std::string> arguments;
    // Where "stdout.txt" and "stderr.txt" go.
    std::filesystem::path output_dir;
    // Standard output instead of "stdout.txt": a path opened for writing as
    // the child starts, a FIFO whose read end the test holds, say.
    std::optional<std::filesystem::path> standard_output;
    // Further variables, set after the ones above.
    std::vector<std::pair<std::string, std::string>> extra_environment;

    // The usual start inside a temporary root: its USERPROFILE, its working
    // folder, output files in the root.
    static LaunchOptions in(const TempRoot& root);
};

class TlvnLink {
public:
    explicit TlvnLink(LaunchOptions options);
    ~TlvnLink();
    TlvnLink(const TlvnLink&) = delete;
    TlvnLink& operator=(const TlvnLink&) = delete;

    // The exit code, or nothing when the child still runs after the timeout.
    [[nodiscard]] std::optional<int> wait_for_exit(std::chrono::milliseconds timeout = default_wait);
    [[nodiscard]] bool running();
    // Waits until 127.0.0.1:port accepts a connection; false when the child
    // ends first or the timeout passes.
    [[nodiscard]] bool wait_until_accepting(std::uint16_t port, std::chrono::milliseconds timeout = default_wait);
    // Waits until the program (after its exec) listens on a TCP port of its
    // own and returns that port; nothing when the child ends first or the
    // timeout passes. A launcher's child counts as the program.
    [[nodiscard]] std::optional<std::uint16_t> wait_until_listening(std::chrono::milliseconds timeout = default_wait);
    void kill();

    [[nodiscard]] pid_t pid() const noexcept { return pid_; }
    [[nodiscard]] std::string standard_output() const;
    [[nodiscard]] std::string standard_error() const;
    // Both streams, for failure messages.
    [[nodiscard]] std::string describe() const;

private:
    bool poll_exit();
    [[nodiscard]] bool runs_its_binary() const;

    LaunchOptions options_;
    std::unique_ptr<HeldPort> refusing_port_;
    pid_t pid_ = -1;
    std::optional<int> exit_code_;
};

}  // namespace tlvn_harness
