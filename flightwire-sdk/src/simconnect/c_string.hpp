// Text arguments become owned zero-terminated copies; a zero byte inside
// cannot be passed to SimConnect.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/error.hpp"

namespace flightwire_sdk::simconnect {

inline std::optional<std::string> to_c_string(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    return std::string(text);
}

inline SimConnectError c_string_error() { return simconnect_error::UnexpectedError{failed_to_create_cstring}; }

// Every result other than 0 is a failure, positive ones included.
inline Result<void> check_result(std::int32_t hresult) {
    if (hresult != 0) return SimConnectError{simconnect_error::SimConnectError{hresult}};
    return {};
}

}  // namespace flightwire_sdk::simconnect
