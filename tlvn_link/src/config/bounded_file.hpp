// Reading a small settings file without trusting what the path names: a
// FIFO, a device or a huge file is refused instead of read.
#pragma once

#include <cstddef>
#include <string>

#include "tlvn_base/result.hpp"

namespace tlvn_link::config {

// The largest configuration file taken, far above any real one.
inline constexpr std::size_t max_config_bytes = 1024 * 1024;

struct FileRefusal {
    std::string reason;
};

// The whole content of a regular file of at most max_bytes. The type is
// checked before the file is opened, the file is opened without waiting for
// a writer and checked again, and at most max_bytes + 1 bytes are read.
[[nodiscard]] tlvn_base::Result<std::string, FileRefusal> read_small_regular_file(const std::string& path,
                                                                                  std::size_t max_bytes);

}  // namespace tlvn_link::config
