// Bounds-checked reading of one received message: fields are read only
// when the message really holds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace flightwire_sdk::simconnect {

class Message {
public:
    Message(const std::byte* data, std::size_t size) : data_(data), size_(size) {}

    // Unsigned 32-bit little-endian field at `offset`.
    std::optional<std::uint32_t> u32(std::size_t offset) const {
        if (offset > size_ || size_ - offset < 4) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(data_[offset + i]) << (8 * i);
        return value;
    }

    bool holds(std::size_t bytes) const { return size_ >= bytes; }
    const std::byte* at(std::size_t offset) const { return data_ + offset; }
    std::size_t size_from(std::size_t offset) const { return offset < size_ ? size_ - offset : 0; }

private:
    const std::byte* data_;
    std::size_t size_;
};

}  // namespace flightwire_sdk::simconnect
