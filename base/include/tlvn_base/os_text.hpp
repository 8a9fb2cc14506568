// Texts from the operating system taken only when they are valid Unicode.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tlvn_base {

// The text itself when it is well-formed UTF-8.
[[nodiscard]] std::optional<std::string> checked_utf8(std::string_view text);

#ifdef _WIN32
// UTF-16 to UTF-8; nothing on an unpaired surrogate.
[[nodiscard]] std::optional<std::string> utf8_from_wide(const wchar_t* text);
#endif

// An environment variable as UTF-8; nothing when it is absent or not valid
// Unicode. On Windows it is read as UTF-16: the narrow environment holds the
// ANSI code page there. `name` is ASCII.
[[nodiscard]] std::optional<std::string> environment_text(std::string_view name);

}  // namespace tlvn_base
