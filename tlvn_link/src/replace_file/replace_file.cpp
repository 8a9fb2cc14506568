#include "tlvn_link/replace_file/replace_file.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

#include "tlvn_link/replace_file/temporaries.hpp"
#include "tlvn_base/utf8.hpp"

namespace tlvn_link::replace_file {
namespace {

namespace fs = std::filesystem;

// Each name taken moves on to the next; only names planted on purpose, one
// after another, could take this many.
constexpr int create_tries = 100;

}  // namespace

Replacement::Replacement(std::string path) : path_(std::move(path)) {
    remove_stale_temporaries(path_);
    for (int attempt = 0; attempt < create_tries; ++attempt) {
        temporary_ = next_temporary_name(path_);
        auto created = NewFile::create(temporary_);
        if (created) {
            file_.emplace(std::move(created).value());
            return;
        }
        CreateError error = std::move(created).error();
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
    std::error_code ignored;
    // Removed while still held: until then no sweep removes it, so the name
    // is sure to lead to this temporary and not to one made there since.
    fs::remove(tlvn_base::utf8_path(temporary_), ignored);
    file_.reset();
}

void Replacement::write(std::string_view piece) {
    if (!file_) return;
    if (auto written = file_->write(piece); !written) {
        failure_ = Failure{Step::write, std::move(written).error()};
        discard();
    }
}

tlvn_base::Result<void, Failure> Replacement::finish() {
    if (!file_) return outcome();
    // Synced before the move: once it stands under its name, it is on the
    // disk. A close that fails may have lost data. Moving the complete file
    // in is what makes it exist under its name; on any failure the old file
    // stays.
    tlvn_base::Result<void, std::string> done = file_->sync();
    if (done) done = file_->close();
    if (done) done = move_over(temporary_, path_);
    if (!done) {
        failure_ = Failure{Step::write, std::move(done).error()};
        discard();
    }
    // Let go only now: the hold has kept sweeps off the temporary up to its move.
    file_.reset();
    return outcome();
}

tlvn_base::Result<void, Failure> Replacement::outcome() const {
    if (failure_) return *failure_;
    return {};
}

tlvn_base::Result<void, Failure> replace_whole_file(const std::string& path, std::string_view text) {
    Replacement replacement(path);
    if (replacement.failure()) return *replacement.failure();
    replacement.write(text);
    return replacement.finish();
}

}  // namespace tlvn_link::replace_file
