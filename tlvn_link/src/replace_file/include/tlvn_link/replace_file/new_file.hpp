// The system's file steps of a replacement: a file made new under a name
// that nothing held before (whatever already stands there, a file, a link, a
// folder, is never opened, so nothing is written through it), written,
// flushed to the disk and closed by its owner, then moved over another name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tlvn_base/result.hpp"

namespace tlvn_link::replace_file {

struct CreateError {
    bool name_taken;     // something stands under the name already
    std::string reason;  // the system's error text
};

class NewFile {
public:
    // Made under path, which must not exist yet.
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
    [[nodiscard]] tlvn_base::Result<void, std::string> close();

private:
    explicit NewFile(std::intptr_t handle) noexcept : handle_(handle) {}

    // A descriptor, or a Windows handle; closed_handle once closed.
    static constexpr std::intptr_t closed_handle = -1;
    std::intptr_t handle_ = closed_handle;
};

// How often a move over a name that a reader holds open is tried: several
// times with a short pause between off the runtime, once on a runtime
// thread, which must never pause.
[[nodiscard]] int move_tries_here() noexcept;

// The system's move of a complete file over another name, replacing what is
// there at once; the error text on failure.
[[nodiscard]] tlvn_base::Result<void, std::string> move_over(const std::string& from, const std::string& to);

}  // namespace tlvn_link::replace_file
