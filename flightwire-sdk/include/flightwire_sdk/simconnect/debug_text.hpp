// The one-line debug texts of the binding's values, as they appear in log
// records and fatal-error texts.
#pragma once

#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/error.hpp"
#include "flightwire_sdk/simconnect/notification.hpp"

// The message records of <SimConnect.h>, named only: that header brings in
// <windows.h> on Windows, which the binding's users need not see.
struct SIMCONNECT_RECV;
struct SIMCONNECT_RECV_EXCEPTION;

namespace flightwire_sdk::simconnect {

std::string debug_text(const SimConnectError& error);
std::string debug_text(const DataObject& payload);
std::string debug_text(const UserCraftObject& payload);
std::string debug_text(const AiCraftObject& payload);
std::string debug_text(const SIMCONNECT_RECV& header);
std::string debug_text(const SIMCONNECT_RECV_EXCEPTION& exception);

// A text in double quotes with backslash escapes.
std::string debug_quoted(std::string_view text);
// "0x" and lower-case hexadecimal digits.
std::string debug_address(const void* address);

}  // namespace flightwire_sdk::simconnect
