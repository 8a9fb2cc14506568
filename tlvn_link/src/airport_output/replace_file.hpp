// Replacing a file whole: the new content goes to a temporary file beside it,
// which is moved over the old name only once it is complete, so a reader
// sees the old file or the new one and a failed write leaves the old one.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace tlvn_link::sim_types::replace_file {

enum class Step {
    create,  // the file could not be made under its name
    write,   // its content could not be written in full
};

struct Failure {
    Step step;
    std::string reason;  // the system's error text
};

// The temporary that a replacement of path is written to: same folder, an
// ending that no reader of the folder looks for.
[[nodiscard]] std::string temporary_path(std::string_view path);

// One file replaced whole, its new content written piece by piece to the
// temporary, which is flushed to the disk and moved over path at finish. On
// any failure, and when it ends unfinished, path is as it was and the
// temporary is gone.
class Replacement {
public:
    // Creates the temporary; failure() tells whether it could be.
    explicit Replacement(std::string path);
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();

    [[nodiscard]] const std::optional<Failure>& failure() const noexcept { return failure_; }
    // Nothing once a piece has failed.
    void write(std::string_view piece);
    [[nodiscard]] std::optional<Failure> finish();

private:
    std::string path_;
    std::string temporary_;
    std::FILE* file_ = nullptr;
    std::optional<Failure> failure_;
};

// Writes text to the temporary, flushes it to the disk and moves it over
// path. On failure path is as it was and the temporary is gone.
[[nodiscard]] std::optional<Failure> replace_whole_file(const std::string& path, std::string_view text);

// How often a move over a name that a reader holds open is tried: several
// times with a short pause between off the runtime, once on a runtime
// thread, which must never pause.
[[nodiscard]] int move_tries_here() noexcept;

// The system's move of a complete file over another name, replacing what is
// there at once; the error text on failure.
[[nodiscard]] std::optional<std::string> move_over(const std::string& from, const std::string& to);

}  // namespace tlvn_link::sim_types::replace_file
