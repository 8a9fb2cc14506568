#include "tlvn_link/replace_file/temporaries.hpp"

#include <atomic>
#include <charconv>
#include <climits>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "tlvn_base/utf8.hpp"
#include "tlvn_link/replace_file/writer_lock.hpp"

namespace tlvn_link::replace_file {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view ending = ".tmp";

using tlvn_base::utf8_text;

// Leading decimal digits of text as a number no larger than max; the digits
// are taken off text.
template <class Number>
std::optional<Number> take_number(std::string_view& text) {
    const auto digits = text.find_first_not_of("0123456789");
    const std::string_view number = text.substr(0, digits);
    Number value{};
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    text.remove_prefix(number.size());
    return value;
}

}  // namespace

#ifdef _WIN32
ProcessId this_process() noexcept { return ::GetCurrentProcessId(); }

bool process_runs(ProcessId process) noexcept {
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    // Refused access means it runs under another user.
    if (handle == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    const bool known = ::GetExitCodeProcess(handle, &code) != 0;
    ::CloseHandle(handle);
    return !known || code == STILL_ACTIVE;
}
#else
ProcessId this_process() noexcept { return static_cast<ProcessId>(::getpid()); }

bool process_runs(ProcessId process) noexcept {
    // No process here has an id beyond pid_t's range.
    if (process == 0 || process > static_cast<ProcessId>(INT_MAX)) return false;
    // Refused permission means it runs under another user.
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}
#endif

std::string next_own_name(std::string_view path, std::string_view name_ending) {
    static std::atomic<std::uint64_t> given{0};
    return fmt::format("{}.{}.{}{}", path, this_process(), given.fetch_add(1) + 1, name_ending);
}

std::string next_temporary_name(std::string_view path) { return next_own_name(path, ending); }

std::optional<ProcessId> temporary_writer(std::string_view name, std::string_view file_name) {
    if (!name.starts_with(file_name) || !name.ends_with(ending)) return std::nullopt;
    name.remove_prefix(file_name.size());
    name.remove_suffix(ending.size());
    if (!name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    const auto process = take_number<ProcessId>(name);
    if (!process || !name.starts_with('.')) return std::nullopt;
    name.remove_prefix(1);
    if (!take_number<std::uint64_t>(name) || !name.empty()) return std::nullopt;
    return process;
}

void remove_stale_temporaries(std::string_view path) {
    const fs::path target = tlvn_base::utf8_path(path);
    const std::string file_name = utf8_text(target.filename());
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const auto writer = temporary_writer(utf8_text(entry->path().filename()), file_name);
        // A writer that runs may be writing it, this process among them. One
        // that does not run here may still run in a process-id namespace of
        // its own: its lock tells.
        if (!writer || process_runs(*writer)) continue;
        std::error_code ignored;
        // A folder is never one of ours; a link goes as a name, its target stays.
        if (entry->symlink_status(ignored).type() == fs::file_type::directory) continue;
        remove_unless_held(entry->path());
    }
}

}  // namespace tlvn_link::replace_file
