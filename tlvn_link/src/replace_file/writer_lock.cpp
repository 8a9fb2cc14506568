#include "tlvn_link/replace_file/writer_lock.hpp"

#include <system_error>

#include "tlvn_link/replace_file/new_file.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace tlvn_link::replace_file {

#ifdef _WIN32
tlvn_base::Result<std::intptr_t, CreateError> hold_as_writer(std::intptr_t, const std::string&) { return no_hold; }

void release_hold(std::intptr_t) noexcept {}

void remove_unless_held(const std::filesystem::path& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
#else
namespace {

std::string errno_text(int code) { return std::generic_category().message(code); }

// Whether the name leads, without a link, to the file open as descriptor.
bool leads_to(const char* path, int descriptor) noexcept {
    struct stat named {};
    struct stat open {};
    return ::lstat(path, &named) == 0 && ::fstat(descriptor, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

}  // namespace

tlvn_base::Result<std::intptr_t, CreateError> hold_as_writer(std::intptr_t handle, const std::string& path) {
    const int hold = ::fcntl(static_cast<int>(handle), F_DUPFD_CLOEXEC, 0);
    if (hold < 0) return CreateError{false, errno_text(errno)};
    if (::flock(hold, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(hold);
        // A file system without these locks: sweeps there cannot take them
        // either, so they keep it.
        if (code != EWOULDBLOCK) return no_hold;
        // A sweep holds it, and removes it.
        return CreateError{true, errno_text(code)};
    }
    if (!leads_to(path.c_str(), hold)) {
        ::close(hold);
        return CreateError{true, errno_text(ENOENT)};
    }
    return hold;
}

void release_hold(std::intptr_t hold) noexcept {
    if (hold != no_hold) ::close(static_cast<int>(hold));
}

void remove_unless_held(const std::filesystem::path& path) noexcept {
    const char* name = path.c_str();
    struct stat named {};
    if (::lstat(name, &named) != 0) return;
    // unlink never removes a folder.
    if (!S_ISREG(named.st_mode)) {
        ::unlink(name);
        return;
    }
    // Non-blocking: a FIFO put there in the meantime must not hold the sweep.
    const int probe = ::open(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe < 0) return;
    if (::flock(probe, LOCK_EX | LOCK_NB) == 0 && leads_to(name, probe)) ::unlink(name);
    ::close(probe);
}
#endif

}  // namespace tlvn_link::replace_file
