// Compresses one file into a gzip file (RFC 1952, default level).
#pragma once

#include <filesystem>
#include <string>

#include "tlvn_base/result.hpp"

namespace tlvn_link::logging {

// The error text on failure; a partial destination is removed.
[[nodiscard]] tlvn_base::Result<void, std::string> gzip_file(const std::filesystem::path& source,
                                                             const std::filesystem::path& destination);

}  // namespace tlvn_link::logging
