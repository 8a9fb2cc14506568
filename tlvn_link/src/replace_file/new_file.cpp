/*
 * Carries out a replacement's file steps on Windows and on POSIX systems. create makes the file
 * exclusively, then takes the writer's hold through hold_as_writer; if the hold fails, the local
 * NewFile's destructor closes the handle. write, sync and close act on the writing handle, while
 * hold_ is kept until destruction so that it still covers the move_over that follows the close. On
 * Windows, move_over retries as often as move_tries_here allows, and on other systems it makes a
 * single rename.
 */
#include "tlvn_link/replace_file/new_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tlvn_base/utf8.hpp"
#include "tlvn_link/state/runtime_thread.hpp"

namespace tlvn_link::replace_file {
namespace {

#ifdef _WIN32
std::string last_error_text() { return std::system_category().message(static_cast<int>(::GetLastError())); }

HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// CREATE_NEW fails on any name that exists; the reparse-point flag keeps a
// link at the name from being followed to a target it would make.
std::intptr_t create_exclusive(const std::string& path) {
    // Only read sharing is granted, so while this handle is open no other handle can write to the
    // file or delete it.
    const HANDLE handle = ::CreateFileW(tlvn_base::utf8_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // A failed CreateFileW returns INVALID_HANDLE_VALUE, which is -1, so create can compare the
    // result with closed_handle.
    return reinterpret_cast<std::intptr_t>(handle);
}

bool name_was_taken() {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

tlvn_base::Result<void, std::string> write_all(std::intptr_t handle, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in a DWORD, so each call writes at most 1 GiB; a short write loops on
        // whatever remains.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(as_handle(handle), bytes.data(), chunk, &written, nullptr)) return last_error_text();
        bytes.remove_prefix(written);
    }
    return {};
}

bool sync_handle(std::intptr_t handle) { return ::FlushFileBuffers(as_handle(handle)) != 0; }
bool close_handle(std::intptr_t handle) { return ::CloseHandle(as_handle(handle)) != 0; }
std::string failure_text() { return last_error_text(); }
#else
std::string errno_text() {
    // create, sync and close set errno to 0 first, so a failure that sets no code reads as
    // "unknown error" rather than an older code.
    const int code = errno;
    return code != 0 ? std::generic_category().message(code) : std::string("unknown error");
}

// O_EXCL fails on any name that exists, a link to nowhere included;
// O_NOFOLLOW says the same of links once more.
std::intptr_t create_exclusive(const std::string& path) {
    // open returns -1 on failure, the same value as closed_handle; the 0666 mode is still narrowed
    // by the umask.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool name_was_taken() { return errno == EEXIST; }

tlvn_base::Result<void, std::string> write_all(std::intptr_t handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(static_cast<int>(handle), bytes.data(), bytes.size());
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return errno_text();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

bool sync_handle(std::intptr_t handle) { return ::fsync(static_cast<int>(handle)) == 0; }
bool close_handle(std::intptr_t handle) { return ::close(static_cast<int>(handle)) == 0; }
std::string failure_text() { return errno_text(); }
#endif

}  // namespace

tlvn_base::Result<NewFile, CreateError> NewFile::create(const std::string& path) {
    errno = 0;
    const std::intptr_t handle = create_exclusive(path);
    if (handle == closed_handle) {
        // The error is read before failure_text, and nothing runs in between that could overwrite
        // it.
        const bool taken = name_was_taken();
        return CreateError{taken, failure_text()};
    }
    NewFile file(handle);
    auto hold = hold_as_writer(handle, path);
    if (!hold) return std::move(hold).error();
    file.hold_ = *hold;
    return file;
}

NewFile::NewFile(NewFile&& other) noexcept
    : handle_(std::exchange(other.handle_, closed_handle)), hold_(std::exchange(other.hold_, no_hold)) {}

NewFile::~NewFile() {
    (void)close();
    release_hold(hold_);
}

bool NewFile::is_open() const noexcept { return handle_ != closed_handle; }

tlvn_base::Result<void, std::string> NewFile::write(std::string_view bytes) { return write_all(handle_, bytes); }

tlvn_base::Result<void, std::string> NewFile::sync() {
    errno = 0;
    if (sync_handle(handle_)) return {};
    return failure_text();
}

tlvn_base::Result<void, std::string> NewFile::close() {
    if (!is_open()) return {};
    errno = 0;
    // The handle is marked closed before the result is checked, so a failed close is neither
    // retried nor repeated by the destructor.
    const bool closed = close_handle(std::exchange(handle_, closed_handle));
    if (closed) return {};
    return failure_text();
}

// Off the runtime about 2 s in all: time for a reader to finish a large airport.
int move_tries_here() noexcept { return state::on_runtime_thread() ? 1 : 80; }

#ifdef _WIN32
tlvn_base::Result<void, std::string> move_over(const std::string& from, const std::string& to) {
    const std::filesystem::path source = tlvn_base::utf8_path(from);
    const std::filesystem::path target = tlvn_base::utf8_path(to);
    // A reader that holds the old file open keeps it from being replaced;
    // readers hold it briefly, so a few tries get through where a pause is
    // allowed.
    const int tries = move_tries_here();
    DWORD error = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        // The first attempt runs at once; 80 tries leave 79 pauses of 25 ms, just under 2 s in
        // all.
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        error = ::GetLastError();
        // Only a denied access or a sharing violation is retried; any other error ends the loop
        // and its text is returned.
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    }
    return std::system_category().message(static_cast<int>(error));
}
#else
tlvn_base::Result<void, std::string> move_over(const std::string& from, const std::string& to) {
    errno = 0;
    // rename replaces the target in one step, and a reader that holds the old file open keeps
    // reading it, so no retry is needed.
    if (std::rename(from.c_str(), to.c_str()) == 0) return {};
    return errno_text();
}
#endif

}  // namespace tlvn_link::replace_file
