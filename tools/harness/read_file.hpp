// A file read whole, for tests that check what was written.
#pragma once

#include <filesystem>
#include <string>

namespace tlvn_harness {

// The file's bytes, or the empty text when it cannot be read.
[[nodiscard]] std::string read_file(const std::filesystem::path& path);

}  // namespace tlvn_harness
