#pragma once
// The end of a run of bytes that a JSON string holds as they are: printable
// ASCII other than the quote and the backslash. Eight bytes are judged at a
// time, because most of an airport document is such text.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tlvn_link::json {

// The first position at or after pos whose byte is '"', '\\', a control
// character or not ASCII; text.size() when there is none.
inline std::size_t plain_run_end(std::string_view text, std::size_t pos) noexcept {
    constexpr std::uint64_t ones = 0x0101010101010101u;
    constexpr std::uint64_t highs = 0x8080808080808080u;
    // A byte's high bit is set where it is zero; only the lowest such bit is
    // exact (borrows may mark bytes above it), which is the one taken.
    const auto zero_bytes = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
    if constexpr (std::endian::native == std::endian::little) {
        while (text.size() - pos >= 8) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, 8);
            const std::uint64_t special = (word & highs) | ((word - ones * 0x20) & ~word & highs) |
                                          zero_bytes(word ^ (ones * '"')) | zero_bytes(word ^ (ones * '\\'));
            if (special != 0) return pos + static_cast<std::size_t>(std::countr_zero(special) / 8);
            pos += 8;
        }
    }
    for (; pos < text.size(); ++pos) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) return pos;
    }
    return pos;
}

}  // namespace tlvn_link::json
