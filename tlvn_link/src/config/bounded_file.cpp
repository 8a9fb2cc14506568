#include "bounded_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "tlvn_base/utf8.hpp"

namespace tlvn_link::config {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
int open_for_reading(const fs::path& path) { return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY); }
bool is_regular_descriptor(int fd) {
    struct _stat64 status {};
    return ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}
long read_some(int fd, char* buffer, std::size_t size) { return ::_read(fd, buffer, static_cast<unsigned>(size)); }
void close_descriptor(int fd) { (void)::_close(fd); }
#else
// Non-blocking, so that a FIFO put in place after the type check cannot
// hold the open.
int open_for_reading(const fs::path& path) { return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
bool is_regular_descriptor(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}
long read_some(int fd, char* buffer, std::size_t size) { return static_cast<long>(::read(fd, buffer, size)); }
void close_descriptor(int fd) { (void)::close(fd); }
#endif

std::string too_large(std::size_t max_bytes) { return "larger than " + std::to_string(max_bytes) + " bytes"; }

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close_descriptor(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const noexcept { return fd_; }

private:
    int fd_;
};

}  // namespace

tlvn_base::Result<std::string, FileRefusal> read_small_regular_file(const std::string& path, std::size_t max_bytes) {
    const fs::path native = tlvn_base::utf8_path(path);
    std::error_code ec;
    const fs::file_status status = fs::status(native, ec);
    if (ec) return FileRefusal{ec.message()};
    if (!fs::is_regular_file(status)) return FileRefusal{"not a regular file"};

    errno = 0;
    const Descriptor file(open_for_reading(native));
    if (file.get() < 0) return FileRefusal{std::generic_category().message(errno)};
    if (!is_regular_descriptor(file.get())) return FileRefusal{"not a regular file"};

    std::string text;
    const std::size_t limit = max_bytes + 1;
    constexpr std::size_t chunk = 64 * 1024;
    while (text.size() < limit) {
        const std::size_t before = text.size();
        const std::size_t wanted = std::min(chunk, limit - before);
        text.resize(before + wanted);
        const long got = read_some(file.get(), text.data() + before, wanted);
        if (got < 0) {
            if (errno == EINTR) {
                text.resize(before);
                continue;
            }
            return FileRefusal{std::generic_category().message(errno)};
        }
        text.resize(before + static_cast<std::size_t>(got));
        if (got == 0) break;
    }
    if (text.size() > max_bytes) return FileRefusal{too_large(max_bytes)};
    return text;
}

}  // namespace tlvn_link::config
