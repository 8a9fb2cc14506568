/*
 * Accepts text from the operating system only when it is valid Unicode. UTF-8 is validated and
 * then copied. On Windows, UTF-16 is measured and then converted with strict checking.
 */
#include "startup/unicode_text.hpp"

#include "json/utf8.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tlvn_link::startup {

std::optional<std::string> checked_utf8(std::string_view text) {
    if (!json::is_valid_utf8(text)) return std::nullopt;
    return std::string(text);
}

#ifdef _WIN32
std::optional<std::string> utf8_from_wide(const wchar_t* text) {
    // An empty text gives an empty string without calling the conversion.
    if (*text == L'\0') return std::string();
    // A length of -1 makes the count include the terminating zero, so L"ab" gives 3; invalid input
    // makes it return 0.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    // The second call must fill exactly the size measured by the first.
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, out.data(), size, nullptr, nullptr) != size)
        return std::nullopt;
    out.pop_back();  // the terminating zero
    return out;
}
#endif

}  // namespace tlvn_link::startup
