#include "tlvn_base/os_text.hpp"

#include <cstdlib>

#include "tlvn_base/utf8.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tlvn_base {

std::optional<std::string> checked_utf8(std::string_view text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    return std::string(text);
}

#ifdef _WIN32
std::optional<std::string> utf8_from_wide(const wchar_t* text) {
    if (*text == L'\0') return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, out.data(), size, nullptr, nullptr) != size)
        return std::nullopt;
    out.pop_back();  // the terminating zero
    return out;
}

std::optional<std::string> environment_text(std::string_view name) {
    const std::wstring wide_name(name.begin(), name.end());
    const wchar_t* value = _wgetenv(wide_name.c_str());
    if (value == nullptr) return std::nullopt;
    return utf8_from_wide(value);
}
#else
std::optional<std::string> environment_text(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return checked_utf8(value);
}
#endif

}  // namespace tlvn_base
