// Replacing a file whole: the new content goes to a temporary file of the
// writer's own beside it, which is synced and moved over the old name only
// once it is complete, so a reader sees the old file or the new one, a failed
// write leaves the old one, and writers that meet at one file each move a
// whole one in: the last move wins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tlvn_link/replace_file/new_file.hpp"
#include "tlvn_base/result.hpp"

namespace tlvn_link::replace_file {

enum class Step {
    create,  // the temporary could not be made: nothing was written
    write,   // its content could not be written in full, synced or moved in
};

struct Failure {
    Step step;
    std::string reason;  // the system's error text
};

// One file replaced whole, its new content written piece by piece to a
// temporary made new for it beside path (see temporaries.hpp), which is
// flushed to the disk and moved over path at finish. On any failure, and when
// it ends unfinished, path is as it was and the temporary is gone.
class Replacement {
public:
    // Removes what earlier writers of path that no longer run left beside
    // it, then creates the temporary; failure() tells whether it could be.
    explicit Replacement(std::string path);
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();

    [[nodiscard]] const std::optional<Failure>& failure() const noexcept { return failure_; }
    // Nothing once a piece has failed or the temporary could not be made.
    void write(std::string_view piece);
    [[nodiscard]] tlvn_base::Result<void, Failure> finish();

private:
    // Closes and removes the temporary, if it is still there.
    void discard();
    [[nodiscard]] tlvn_base::Result<void, Failure> outcome() const;

    std::string path_;
    std::string temporary_;
    std::optional<NewFile> file_;  // while the replacement is under way
    std::optional<Failure> failure_;
};

// Writes text to a temporary, flushes it to the disk and moves it over path.
// On failure path is as it was and the temporary is gone.
[[nodiscard]] tlvn_base::Result<void, Failure> replace_whole_file(const std::string& path, std::string_view text);

}  // namespace tlvn_link::replace_file
