// Random identifiers for taxi points and WebSocket clients.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tlvn_link::uuid {

// The 16 bytes of a random version 4 UUID, for holders of many ids that
// format them only when they write them.
using Uuid = std::array<std::uint8_t, 16>;

// A fresh random version 4 UUID. Safe to call from any thread.
Uuid new_uuid();

// Its text: 32 lower-case hex digits, no hyphens.
void append_uuid_text(std::string& out, const Uuid& id);

// new_uuid as text.
std::string new_uuid_text();

}  // namespace tlvn_link::uuid
