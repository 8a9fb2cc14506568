// Compresses one file into a gzip file (RFC 1952, default level).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tlvn_link::logging {

// Returns the error text on failure; a partial destination is removed.
std::optional<std::string> gzip_file(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace tlvn_link::logging
