// File-system paths from UTF-8 texts: every path of the program is built as
// UTF-8 text, which a plain narrow string would read in the ANSI code page on
// Windows.
#pragma once

#include <filesystem>
#include <string_view>

namespace tlvn_link::config {

[[nodiscard]] inline std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

}  // namespace tlvn_link::config
