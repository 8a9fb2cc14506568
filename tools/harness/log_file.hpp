// Reading "talverin.log" as the program left it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tlvn_harness {

// The file's lines, split at line feeds, a carriage return before each
// removed. A record whose message holds a line break gives several lines.
[[nodiscard]] std::vector<std::string> read_log_lines(const std::filesystem::path& path);

// The file's records: each ends in a carriage return and line feed, so a
// message with a bare line feed stays inside its record.
[[nodiscard]] std::vector<std::string> read_log_records(const std::filesystem::path& path);

// The records whose text contains the given piece.
[[nodiscard]] std::vector<std::string> records_containing(const std::filesystem::path& path, const std::string& piece);

}  // namespace tlvn_harness
