// WebSocket frames as a client sends them, built byte by byte: masked with a
// key of zeros, so that the payload goes out as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tlvn_test {

enum class Opcode : std::uint8_t { continuation = 0x0, text = 0x1, binary = 0x2, close = 0x8, ping = 0x9 };

// The header of a frame whose payload of size bytes follows it.
inline std::string client_frame_header(Opcode opcode, std::uint64_t size, bool final = true, bool masked = true) {
    std::string header(1, static_cast<char>((final ? 0x80 : 0x00) | static_cast<std::uint8_t>(opcode)));
    const char mask_bit = masked ? static_cast<char>(0x80) : 0;
    if (size < 126) {
        header += static_cast<char>(mask_bit | static_cast<char>(size));
    } else if (size <= 0xFFFF) {
        header += static_cast<char>(mask_bit | 126);
        for (int shift = 8; shift >= 0; shift -= 8) header += static_cast<char>((size >> shift) & 0xFF);
    } else {
        header += static_cast<char>(mask_bit | 127);
        for (int shift = 56; shift >= 0; shift -= 8) header += static_cast<char>((size >> shift) & 0xFF);
    }
    if (masked) header.append(4, '\0');
    return header;
}

inline std::string client_frame(Opcode opcode, std::string_view payload, bool final = true, bool masked = true) {
    return client_frame_header(opcode, payload.size(), final, masked) + std::string(payload);
}

}  // namespace tlvn_test
