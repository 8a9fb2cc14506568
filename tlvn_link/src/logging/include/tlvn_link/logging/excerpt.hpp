// Texts from clients as they are copied into the log or to standard output:
// one text must not cost others more than a bounded line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tlvn_link::logging {

inline constexpr std::size_t excerpt_bytes = 1024;

// The text itself up to excerpt_bytes; a longer one as its first bytes up to
// that bound (never cutting a UTF-8 sequence) followed by "... (N bytes)".
[[nodiscard]] std::string excerpt(std::string_view text);

}  // namespace tlvn_link::logging
