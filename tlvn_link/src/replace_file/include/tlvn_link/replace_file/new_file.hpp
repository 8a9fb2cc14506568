// The system's file steps of a replacement: a file made new under a name
// that nothing held before (whatever already stands there, a file, a link, a
// folder, is never opened, so nothing is written through it) and held by its
// writer (see writer_lock.hpp), written, flushed to the disk and closed by its
// owner, then moved over another name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tlvn_base/result.hpp"
#include "tlvn_link/replace_file/writer_lock.hpp"

namespace tlvn_link::replace_file {

struct CreateError {
    // Something stands under the name already, or a sweep took the file
    // before its writer held it: the next name may do.
    bool name_taken;
    std::string reason;  // the system's error text
};

class NewFile {
public:
    // Made under path, which must not exist yet, and held by this writer
    // until it is destroyed.
    [[nodiscard]] static tlvn_base::Result<NewFile, CreateError> create(const std::string& path);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();  // closes it when still open

    [[nodiscard]] bool is_open() const noexcept;
    // Each gives the system's error text on failure.
    [[nodiscard]] tlvn_base::Result<void, std::string> write(std::string_view bytes);
    // What was written reaches the disk.
    [[nodiscard]] tlvn_base::Result<void, std::string> sync();
    // The writing handle; the writer's hold stays until the file is destroyed,
    // so it covers the move that follows.
    [[nodiscard]] tlvn_base::Result<void, std::string> close();

private:
    explicit NewFile(std::intptr_t handle) noexcept : handle_(handle) {}

    // A descriptor, or a Windows handle; closed_handle once closed.
    static constexpr std::intptr_t closed_handle = -1;
    std::intptr_t handle_ = closed_handle;
    std::intptr_t hold_ = no_hold;
};

// How often a move over a name that a reader holds open is tried: several
// times with a short pause between off the runtime, once on a runtime
// thread, which must never pause.
[[nodiscard]] int move_tries_here() noexcept;

// The system's move of a complete file over another name, replacing what is
// there at once; the error text on failure.
[[nodiscard]] tlvn_base::Result<void, std::string> move_over(const std::string& from, const std::string& to);

}  // namespace tlvn_link::replace_file
