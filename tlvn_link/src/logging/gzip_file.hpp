// Compresses one file into a gzip file (RFC 1952, default level).
#pragma once

#include <filesystem>
#include <string>

#include "tlvn_base/result.hpp"
#include "tlvn_link/replace_file/replace_file.hpp"

namespace tlvn_link::logging {

// Writes the compressed source into destination, which the caller finishes;
// the error text on failure.
[[nodiscard]] tlvn_base::Result<void, std::string> gzip_file(const std::filesystem::path& source,
                                                             replace_file::Replacement& destination);

}  // namespace tlvn_link::logging
