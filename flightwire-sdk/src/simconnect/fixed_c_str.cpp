#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/notification.hpp"

namespace flightwire_sdk::simconnect {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t low = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) { ++i; continue; }
        if (lead >= 0xc2 && lead <= 0xdf) { length = 2; low = 0x80; code = lead & 0x1fu; }
        else if (lead >= 0xe0 && lead <= 0xef) { length = 3; low = 0x800; code = lead & 0x0fu; }
        else if (lead >= 0xf0 && lead <= 0xf4) { length = 4; low = 0x10000; code = lead & 0x07u; }
        else return false;
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3fu);
        }
        if (code < low || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

}  // namespace

std::string fixed_c_str_to_string(const char* field, std::size_t size) {
    if (field == nullptr) return {};
    const void* zero = std::memchr(field, 0, size);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
    const std::string_view text(field, length);
    if (!is_valid_utf8(text)) return {};
    return std::string(text);
}

}  // namespace flightwire_sdk::simconnect
