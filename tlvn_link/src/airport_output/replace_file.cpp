#include "replace_file.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <chrono>
#include <thread>
#else
#include <unistd.h>
#endif

#include "tlvn_base/utf8.hpp"
#include "tlvn_link/state/runtime_thread.hpp"

namespace tlvn_link::sim_types::replace_file {
namespace {

namespace fs = std::filesystem;

std::string errno_text() {
    const int code = errno;
    return code != 0 ? std::generic_category().message(code) : std::string("unknown error");
}

#ifdef _WIN32
std::FILE* open_new(const fs::path& path) { return ::_wfopen(path.c_str(), L"wb"); }
bool sync_to_disk(std::FILE* file) { return ::_commit(::_fileno(file)) == 0; }
#else
std::FILE* open_new(const fs::path& path) { return std::fopen(path.c_str(), "wb"); }
bool sync_to_disk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }
#endif

}  // namespace

std::string temporary_path(std::string_view path) { return std::string(path) + ".tmp"; }

// Off the runtime about 2 s in all: time for a reader to finish a large airport.
int move_tries_here() noexcept { return state::on_runtime_thread() ? 1 : 80; }

#ifdef _WIN32
std::optional<std::string> move_over(const std::string& from, const std::string& to) {
    const fs::path source = tlvn_base::utf8_path(from);
    const fs::path target = tlvn_base::utf8_path(to);
    // A reader that holds the old file open keeps it from being replaced;
    // readers hold it briefly, so a few tries get through where a pause is
    // allowed.
    const int tries = move_tries_here();
    DWORD error = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return std::nullopt;
        error = ::GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
    }
    return std::system_category().message(static_cast<int>(error));
}
#else
std::optional<std::string> move_over(const std::string& from, const std::string& to) {
    errno = 0;
    if (std::rename(from.c_str(), to.c_str()) == 0) return std::nullopt;
    return errno_text();
}
#endif

Replacement::Replacement(std::string path) : path_(std::move(path)), temporary_(temporary_path(path_)) {
    errno = 0;
    file_ = open_new(tlvn_base::utf8_path(temporary_));
    // Nothing was made when the temporary could not be created.
    if (file_ == nullptr) failure_ = Failure{Step::create, errno_text()};
}

// Unfinished: the temporary goes, path stays.
Replacement::~Replacement() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    std::error_code ignored;
    fs::remove(tlvn_base::utf8_path(temporary_), ignored);
}

void Replacement::write(std::string_view piece) {
    if (file_ == nullptr || failure_) return;
    errno = 0;
    if (std::fwrite(piece.data(), 1, piece.size(), file_) != piece.size())
        failure_ = Failure{Step::write, errno_text()};
}

std::optional<Failure> Replacement::finish() {
    if (file_ == nullptr) return failure_;
    if (!failure_) {
        errno = 0;
        if (std::fflush(file_) != 0 || !sync_to_disk(file_)) failure_ = Failure{Step::write, errno_text()};
    }
    // A close that fails may have lost data: the old file stays.
    errno = 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!failure_ && !closed) failure_ = Failure{Step::write, errno_text()};
    // Moving the complete file in is what makes it exist under its name.
    if (!failure_) {
        auto moved = move_over(temporary_, path_);
        if (!moved) return std::nullopt;
        failure_ = Failure{Step::create, std::move(*moved)};
    }
    std::error_code ignored;
    fs::remove(tlvn_base::utf8_path(temporary_), ignored);
    return failure_;
}

std::optional<Failure> replace_whole_file(const std::string& path, std::string_view text) {
    Replacement replacement(path);
    if (replacement.failure()) return replacement.failure();
    replacement.write(text);
    return replacement.finish();
}

}  // namespace tlvn_link::sim_types::replace_file
