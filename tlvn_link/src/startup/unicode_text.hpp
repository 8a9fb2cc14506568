// Texts from the operating system taken only when they are valid Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tlvn_link::startup {

// The text itself when it is well-formed UTF-8.
[[nodiscard]] std::optional<std::string> checked_utf8(std::string_view text);

#ifdef _WIN32
// UTF-16 to UTF-8; nothing on an unpaired surrogate.
[[nodiscard]] std::optional<std::string> utf8_from_wide(const wchar_t* text);
#endif

}  // namespace tlvn_link::startup
