#include "replace_file.hpp"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#endif

#include "temporaries.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/state/runtime_thread.hpp"

namespace tlvn_link::sim_types::replace_file {
namespace {

namespace fs = std::filesystem;

// Each name taken moves on to the next; only names planted on purpose, one
// after another, could take this many.
constexpr int create_tries = 100;

}  // namespace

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
    const int code = errno;
    return code != 0 ? std::generic_category().message(code) : std::string("unknown error");
}
#endif

Replacement::Replacement(std::string path) : path_(std::move(path)) {
    remove_stale_temporaries(path_);
    for (int attempt = 0; attempt < create_tries; ++attempt) {
        temporary_ = next_temporary_name(path_);
        auto created = NewFile::create(temporary_);
        if (auto* file = std::get_if<NewFile>(&created)) {
            file_.emplace(std::move(*file));
            return;
        }
        auto& error = std::get<CreateError>(created);
        // Nothing was made when the temporary could not be created.
        if (!error.name_taken || attempt + 1 == create_tries) {
            failure_ = Failure{Step::create, std::move(error.reason)};
            return;
        }
    }
}

// Unfinished: the temporary goes, path stays.
Replacement::~Replacement() { discard(); }

void Replacement::discard() {
    if (!file_) return;
    (void)file_->close();
    file_.reset();
    std::error_code ignored;
    fs::remove(tlvn_base::utf8_path(temporary_), ignored);
}

void Replacement::write(std::string_view piece) {
    if (!file_) return;
    if (auto error = file_->write(piece)) {
        failure_ = Failure{Step::write, std::move(*error)};
        discard();
    }
}

std::optional<Failure> Replacement::finish() {
    if (!file_) return failure_;
    // Synced before the move: once it stands under its name, it is on the
    // disk. A close that fails may have lost data. Moving the complete file
    // in is what makes it exist under its name; on any failure the old file
    // stays.
    std::optional<std::string> error = file_->sync();
    if (!error) error = file_->close();
    if (!error) error = move_over(temporary_, path_);
    if (error) {
        failure_ = Failure{Step::write, std::move(*error)};
        discard();
    }
    file_.reset();
    return failure_;
}

std::optional<Failure> replace_whole_file(const std::string& path, std::string_view text) {
    Replacement replacement(path);
    if (replacement.failure()) return replacement.failure();
    replacement.write(text);
    return replacement.finish();
}

}  // namespace tlvn_link::sim_types::replace_file
