// The error value of every binding operation, and the result type that
// carries either a value or that error.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "tlvn_base/result.hpp"

namespace flightwire_sdk::simconnect {

// The five error values; a namespace because the first one shares its name
// with the union itself.
namespace simconnect_error {

// A SimConnect call returned a result other than 0.
struct SimConnectError {
    std::int32_t hresult;
    bool operator==(const SimConnectError&) const = default;
};
// An exception message arrived; its dwException code.
struct SimConnectException {
    std::uint32_t code;
    bool operator==(const SimConnectException&) const = default;
};
// A message whose id the binding does not handle.
struct UnimplementedMessageType {
    std::int32_t id;
    bool operator==(const UnimplementedMessageType&) const = default;
};
// A conversion was asked for a record kind the payload does not name.
struct ObjectMismatch {
    std::string actual;
    std::string expected;
    bool operator==(const ObjectMismatch&) const = default;
};
// One of the fixed texts below.
struct UnexpectedError {
    std::string text;
    bool operator==(const UnexpectedError&) const = default;
};

}  // namespace simconnect_error

using SimConnectError = std::variant<simconnect_error::SimConnectError, simconnect_error::SimConnectException,
                                     simconnect_error::UnimplementedMessageType, simconnect_error::ObjectMismatch,
                                     simconnect_error::UnexpectedError>;

inline constexpr const char* failed_to_create_cstring = "failed to create CString";
inline constexpr const char* open_returned_null = "SimConnect_Open returned null pointer on success";
// A message or data block too short for the fields or record read from it.
inline constexpr const char* message_too_short = "message shorter than its record";

template <class T>
using Result = tlvn_base::Result<T, SimConnectError>;

}  // namespace flightwire_sdk::simconnect
