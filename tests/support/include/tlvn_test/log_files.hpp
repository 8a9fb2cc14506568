// Reading back the files a log rolls into.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tlvn_test {

// The file decompressed by zlib's own gzip reader; nothing when it is not a
// whole, valid gzip file.
[[nodiscard]] std::optional<std::string> gunzip(const std::filesystem::path& path);

// The files that rolled and wait to be compressed beside the log file,
// "<log>.<process id>.<count>.roll", in the order they rolled.
[[nodiscard]] std::vector<std::filesystem::path> waiting_rolls(const std::filesystem::path& log_path);

}  // namespace tlvn_test
