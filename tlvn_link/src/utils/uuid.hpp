// Random identifiers for taxi points and WebSocket clients.
#pragma once

#include <string>

namespace tlvn_link::utils {

// A random version 4 UUID as 32 lower-case hex digits, no hyphens.
// Safe to call from any thread.
std::string new_uuid_text();

}  // namespace tlvn_link::utils
