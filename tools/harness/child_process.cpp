/*
 * Starts the program as a child with fork and execve: its environment is the parent's with the
 * chosen variables replaced, its input is /dev/null, and its output and error go to files.
 * poll_exit checks the child with a non-blocking waitpid and caches the decoded status in
 * exit_code_. Every wait, running() and kill() go through poll_exit, so the child is reaped once.
 * The waits for a port look at the child, or a child of it, after its exec, through /proc. The
 * destructor kills a child still running.
 */
#include "harness/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "harness/ports.hpp"
#include "harness/temp_root.hpp"

extern char** environ;

namespace tlvn_harness {
namespace {

constexpr auto poll_interval = 10ms;

// The parent's environment without the variables the test decides on.
std::vector<std::string> child_environment(const LaunchOptions& options, const std::string& standin) {
    // Entries with these prefixes are dropped from the parent's copy, so each appears at most
    // once, with the value the options give; USERPROFILE and DISPLAY are left out when unset.
    static constexpr const char* decided[] = {"USERPROFILE=", "SIMCONNECT_STANDIN=", "DISPLAY="};
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        bool keep = true;
        for (const char* prefix : decided) keep = keep && !text.starts_with(prefix);
        if (keep) environment.emplace_back(text);
    }
    if (options.user_profile) environment.push_back("USERPROFILE=" + *options.user_profile);
    environment.push_back("SIMCONNECT_STANDIN=" + standin);
    if (options.display) environment.push_back("DISPLAY=" + *options.display);
    // Appended after the chosen ones; no earlier entry of the same name is removed.
    for (const auto& [name, value] : options.extra_environment) environment.push_back(name + "=" + value);
    return environment;
}

// The pointers point into texts, which must outlive the list and not be resized; the trailing null
// ends the array as execve expects.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

int open_output(const std::filesystem::path& path) {
    // O_TRUNC empties output left by an earlier run; the dup2 copies made in the child do not
    // carry O_CLOEXEC.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string() + ": " + std::strerror(errno));
    return fd;
}

// The process and its children: a launcher that forks (unshare) runs the
// program as its child.
std::vector<pid_t> with_children(pid_t process) {
    std::vector<pid_t> processes{process};
    const std::string task = std::to_string(process);
    // The children of the task whose id equals the process id, separated by spaces; once the
    // process is gone the file cannot be read, and only the process itself is returned.
    std::ifstream children("/proc/" + task + "/task/" + task + "/children");
    for (pid_t child = 0; children >> child;) processes.push_back(child);
    return processes;
}

// Exit status as a shell shows it: exit(3) gives 3, and death by signal 9 gives 137.
int decode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

std::filesystem::path tlvn_link_binary() { return TLVN_LINK_BINARY; }

LaunchOptions LaunchOptions::in(const TempRoot& root) {
    LaunchOptions options;
    options.user_profile = root.user_profile().string();
    options.working_dir = root.work_dir();
    options.output_dir = root.root();
    return options;
}

TlvnLink::TlvnLink(LaunchOptions options) : options_(std::move(options)) {
    std::string standin;
    if (options_.simconnect_standin) {
        standin = *options_.simconnect_standin;
    } else {
        // The port is bound but not listening, so connections to it are refused; as a member it
        // stays taken while the child runs.
        refusing_port_ = std::make_unique<HeldPort>(HeldPort::Mode::Refusing);
        standin = "127.0.0.1:" + std::to_string(refusing_port_->port());
    }

    // Everything the child needs is built before fork: between fork and exec
    // only async-signal-safe calls are made.
    std::vector<std::string> arguments{options_.binary.string()};
    arguments.insert(arguments.end(), options_.arguments.begin(), options_.arguments.end());
    std::vector<std::string> environment = child_environment(options_, standin);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    const std::string working_dir = options_.working_dir.string();
    // A given standard_output replaces stdout.txt, while standard_output() below still reads
    // stdout.txt.
    const int out = open_output(options_.standard_output.value_or(options_.output_dir / "stdout.txt"));
    const int err = open_output(options_.output_dir / "stderr.txt");
    const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    pid_ = ::fork();
    // The child side calls only chdir, dup2, execve and _exit; 127 marks a failed step.
    if (pid_ == 0) {
        if (::chdir(working_dir.c_str()) != 0) ::_exit(127);
        if (::dup2(null, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
            ::_exit(127);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    // Saved before the close calls below can overwrite errno.
    const int fork_error = errno;
    ::close(out);
    ::close(err);
    ::close(null);
    if (pid_ < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(fork_error));
}

TlvnLink::~TlvnLink() { kill(); }

bool TlvnLink::poll_exit() {
    // After the child is reaped its pid may be reused, so the cached code is returned without
    // another waitpid.
    if (exit_code_) return true;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child still runs, which leaves exit_code_ empty.
    const pid_t result = ::waitpid(pid_, &status, WNOHANG);
    if (result == pid_) exit_code_ = decode(status);
    return exit_code_.has_value();
}

std::optional<int> TlvnLink::wait_for_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!poll_exit() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(poll_interval);
    return exit_code_;
}

bool TlvnLink::running() { return !poll_exit(); }

bool TlvnLink::wait_until_accepting(std::uint16_t port, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Checked before each try, so a child that died ends the wait at once rather than after
        // the full timeout.
        if (poll_exit()) return false;
        if (accepts_connection(port)) return true;
        std::this_thread::sleep_for(poll_interval);
    }
    return false;
}

// Before its exec the child still runs this program, with copies of its
// descriptors. Once it runs another, that may be a launcher (prlimit) that
// runs the program in its place.
bool TlvnLink::runs_its_binary() const {
    std::error_code running_error, own_error;
    const auto running = std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", running_error);
    const auto own = std::filesystem::read_symlink("/proc/self/exe", own_error);
    // A link that cannot be read, as when the process is already gone, counts as not yet run.
    return !running_error && !own_error && running != own;
}

std::optional<std::uint16_t> TlvnLink::wait_until_listening(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (poll_exit()) return std::nullopt;
        if (runs_its_binary()) {
            // The child and its direct children are asked in turn; the first with exactly one
            // listening port of its own decides, and none or several mean look again.
            for (const pid_t process : with_children(pid_)) {
                const std::vector<std::uint16_t> ports = listening_ports(process);
                if (ports.size() == 1) return ports.front();
            }
        }
        std::this_thread::sleep_for(poll_interval);
    }
    return std::nullopt;
}

void TlvnLink::kill() {
    // Nothing to do when fork failed or the child was already reaped.
    if (pid_ <= 0 || poll_exit()) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    // A blocking wait, repeated only when a signal interrupts it.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exit_code_ = decode(status);
}

// Read anew on each call, so it shows the output so far; when standard_output redirected it,
// stdout.txt is missing and gives the empty text.
std::string TlvnLink::standard_output() const { return read_file(options_.output_dir / "stdout.txt"); }

std::string TlvnLink::standard_error() const { return read_file(options_.output_dir / "stderr.txt"); }

std::string TlvnLink::describe() const {
    return "--- stdout ---\n" + standard_output() + "--- stderr ---\n" + standard_error();
}

}  // namespace tlvn_harness
