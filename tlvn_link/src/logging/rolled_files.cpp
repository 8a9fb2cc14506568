#include "rolled_files.hpp"

#include <system_error>
#include <utility>

#include "file_failure.hpp"
#include "gzip_file.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/replace_file/new_file.hpp"
#include "tlvn_link/replace_file/replace_file.hpp"
#include "tlvn_link/replace_file/temporaries.hpp"

namespace tlvn_link::logging {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view roll_ending = ".roll";

// Names planted on purpose, one after another, could take this many.
constexpr int name_tries = 100;

bool is_there(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

}  // namespace

fs::path rolled_path(const fs::path& log_path, int index) {
    auto rolled = log_path;
    rolled += ".";
    rolled += std::to_string(index);
    rolled += ".gz";
    return rolled;
}

tlvn_base::Result<fs::path, std::string> move_aside(const fs::path& log_path) {
    const std::string log = tlvn_base::utf8_text(log_path);
    for (int attempt = 0; attempt < name_tries; ++attempt) {
        // A name that is there already may hold an earlier roll: never
        // renamed over.
        const fs::path rolled = tlvn_base::utf8_path(replace_file::next_own_name(log, roll_ending));
        if (is_there(rolled)) continue;
        std::error_code error;
        fs::rename(log_path, rolled, error);
        if (error) return "cannot roll " + log_path.string() + ": " + error.message();
        return rolled;
    }
    return "cannot roll " + log_path.string() + ": no free name beside it";
}

tlvn_base::Result<void, std::string> store_roll(const fs::path& rolled, const fs::path& log_path,
                                                const std::function<void()>& before_move) {
    const std::string newest = tlvn_base::utf8_text(rolled_path(log_path, 0));
    const std::string older = tlvn_base::utf8_text(rolled_path(log_path, 1));
    replace_file::Replacement compressed(newest);
    if (const auto& failure = compressed.failure())
        return "cannot create a file beside " + newest + ": " + failure->reason;
    if (auto written = gzip_file(rolled, compressed); !written)
        return "cannot compress " + rolled.string() + ": " + written.error();
    if (before_move) before_move();
    // The older roll moves aside only now that the newer one is complete:
    // "<log>.0.gz" never holds anything older than "<log>.1.gz".
    if (is_there(tlvn_base::utf8_path(newest))) {
        if (auto moved = replace_file::move_over(newest, older); !moved)
            return "cannot rename " + newest + " to " + older + ": " + moved.error();
    }
    if (auto finished = compressed.finish(); !finished)
        return "cannot write " + newest + ": " + finished.error().reason;
    // Stored: a rolled file that cannot be removed is only reported, since
    // storing it again would push out the older roll.
    std::error_code error;
    fs::remove(rolled, error);
    if (error) report_file_failure("cannot remove " + rolled.string() + ": " + error.message());
    return {};
}

}  // namespace tlvn_link::logging
