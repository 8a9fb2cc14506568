/*
 * Starts a private Xvfb server and runs xdotool against it, each as a forked child started with
 * execv or execve and no shell. The XvfbDisplay constructor places a pipe's write end on
 * descriptor 3 in the child, then reads the display number Xvfb writes there up to a newline; the
 * destructor stops the server. run_xdotool gives its child the parent's environment with DISPLAY
 * replaced by the given display. Both rely on wait_for, which polls waitpid every 10 ms until a
 * deadline, and on stop.
 */
#include "x_display.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <thread>

extern char** environ;

namespace tlvn_e2e::keys {
namespace {

using namespace std::chrono_literals;

// Xvfb writes its display number to this descriptor once it accepts clients.
constexpr int display_fd = 3;

// The pointers point into texts, so texts must outlive the list and must not be resized; the
// trailing null ends the list as exec requires.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

std::vector<std::string> environment_with_display(const std::string& display) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!std::string_view(*entry).starts_with("DISPLAY=")) environment.emplace_back(*entry);
    environment.push_back("DISPLAY=" + display);
    return environment;
}

std::optional<int> wait_for(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // A child ended by a signal reports 128, not its signal number.
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

// SIGTERM gets ten seconds before SIGKILL; each wait also reaps the child.
void stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    if (wait_for(pid, 10s)) return;
    ::kill(pid, SIGKILL);
    (void)wait_for(pid, 10s);
}

}  // namespace

// Tries each PATH entry in turn, e.g. "/bin:/usr/bin" checks /bin/name, then /usr/bin/name; with
// PATH unset or empty it returns nothing.
std::optional<std::filesystem::path> find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, colon)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

XvfbDisplay::XvfbDisplay(const std::filesystem::path& xvfb, const std::filesystem::path& log_file,
                         std::chrono::milliseconds timeout) {
    int pipe_fds[2];
    // On failure pid_ stays -1 and name_ empty, so the destructor does nothing.
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
    // Built before fork: the child makes only async-signal-safe calls.
    std::vector<std::string> arguments{xvfb.string(), "-displayfd", std::to_string(display_fd),
                                       "-nolisten",   "tcp",        "-noreset",
                                       "-screen",     "0",          "640x480x24"};
    std::vector<char*> argv = pointers(arguments);
    const int log = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // If this open fails, dup2 in the child fails and it exits with 127.
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    pid_ = ::fork();
    if (pid_ == 0) {
        // dup2 onto a different descriptor clears close-on-exec there.
        const int source = pipe_fds[1] == display_fd ? ::dup(pipe_fds[1]) : pipe_fds[1];
        if (source < 0 || ::dup2(source, display_fd) < 0) ::_exit(127);
        if (::dup2(null, STDIN_FILENO) < 0 ||
            (log >= 0 && (::dup2(log, STDOUT_FILENO) < 0 || ::dup2(log, STDERR_FILENO) < 0)))
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe_fds[1]);
    if (log >= 0) ::close(log);
    if (null >= 0) ::close(null);
    // A failed fork leaves name_ empty.
    if (pid_ < 0) {
        ::close(pipe_fds[0]);
        return;
    }

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{pipe_fds[0], POLLIN, 0};
        // Polling in 100 ms slices lets the deadline be rechecked.
        if (::poll(&ready, 1, 100) <= 0) continue;
        char c = 0;
        if (::read(pipe_fds[0], &c, 1) != 1) break;  // Xvfb ended without a display
        if (c == '\n') {
            // For example, "1\n" gives ":1"; a bare newline leaves name_ empty.
            if (!number.empty()) name_ = ":" + number;
            break;
        }
        number.push_back(c);
    }
    ::close(pipe_fds[0]);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) stop(pid_);
}

std::optional<int> run_xdotool(const std::filesystem::path& xdotool, const std::string& display,
                               const std::vector<std::string>& arguments, std::chrono::milliseconds timeout) {
    std::vector<std::string> words{xdotool.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Built before fork, so the child only calls execve and _exit.
    std::vector<std::string> environment = environment_with_display(display);
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(environment);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid < 0) return std::nullopt;
    std::optional<int> code = wait_for(pid, timeout);
    // An xdotool that overruns is stopped and the caller gets nothing.
    if (!code) stop(pid);
    return code;
}

}  // namespace tlvn_e2e::keys
