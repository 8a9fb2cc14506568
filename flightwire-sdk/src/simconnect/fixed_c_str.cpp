/*
 * Converts a fixed-size character field, with or without a terminating zero, into text, keeping
 * the text only when it is valid UTF-8.
 */
#include <cstring>
#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/notification.hpp"
#include "tlvn_base/utf8.hpp"

namespace flightwire_sdk::simconnect {

// A null field gives the empty text. For example, a 4-byte field "ab\0c" gives "ab", and a field
// with no zero byte uses all its bytes.
std::string fixed_c_str_to_string(const char* field, std::size_t size) {
    if (field == nullptr) return {};
    const void* zero = std::memchr(field, 0, size);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field) : size;
    const std::string_view text(field, length);
    if (!tlvn_base::is_valid_utf8(text)) return {};
    return std::string(text);
}

}  // namespace flightwire_sdk::simconnect
