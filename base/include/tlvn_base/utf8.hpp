#pragma once
// UTF-8 well-formedness (no overlong forms, no surrogates, nothing above U+10FFFF).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace tlvn_base {

// Length (1..4) of the well-formed UTF-8 sequence that starts at text[pos],
// or 0 when the bytes there are not one.
[[nodiscard]] std::size_t utf8_sequence_length(std::string_view text, std::size_t pos) noexcept;

// Byte offset of the first byte that is not part of well-formed UTF-8, or
// text.size() when the whole text is well formed.
[[nodiscard]] std::size_t utf8_valid_prefix(std::string_view text) noexcept;

[[nodiscard]] inline bool is_valid_utf8(std::string_view text) noexcept {
    return utf8_valid_prefix(text) == text.size();
}

// The UTF-8 byte-order mark EF BB BF at the start; the reader itself treats
// it as a character that cannot start a value.
[[nodiscard]] inline bool starts_with_byte_order_mark(std::string_view text) noexcept {
    return text.starts_with("\xEF\xBB\xBF");
}

// A file-system path from UTF-8 text: every path of the program is built as
// UTF-8 text, which a plain narrow string would read in the ANSI code page on
// Windows.
[[nodiscard]] inline std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

// The UTF-8 text of a file-system path, as the program builds its paths.
[[nodiscard]] inline std::string utf8_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Appends code point cp (at most U+10FFFF, not a surrogate) as UTF-8.
void append_utf8(std::string& out, char32_t cp);

}  // namespace tlvn_base
