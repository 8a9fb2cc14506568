// Appends little-endian values to a message buffer, and frames the SimConnect
// records the stand-in sends: header first, dwSize patched once the record is
// complete.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "sim_standin/facilities.hpp"

namespace sim_standin::wire {

// dwVersion of every record the stand-in sends.
inline constexpr std::uint32_t message_version = 6;

inline void put_u32(MessageBytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void put_u64(MessageBytes& out, std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void put_f32(MessageBytes& out, float value) { put_u32(out, std::bit_cast<std::uint32_t>(value)); }
inline void put_f64(MessageBytes& out, double value) { put_u64(out, std::bit_cast<std::uint64_t>(value)); }

// Exactly `width` bytes, zero-padded; a full array has no terminator.
inline void put_text(MessageBytes& out, std::string_view text, std::size_t width) {
    const std::size_t used = text.size() < width ? text.size() : width;
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(used));
    out.insert(out.end(), width - used, 0);
}

inline void patch_u32(MessageBytes& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A record header with dwSize still 0; end_record fills it in.
inline MessageBytes begin_record(std::uint32_t id, std::size_t reserve = 0) {
    MessageBytes out;
    out.reserve(12 + reserve);
    put_u32(out, 0);
    put_u32(out, message_version);
    put_u32(out, id);
    return out;
}

inline MessageBytes end_record(MessageBytes out) {
    patch_u32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

// Chained little-endian writing into Derived::bytes, for building blocks and
// messages field by field (tests build their wire input with it).
template <class Derived>
struct BlockWriter {
    Derived& u32(std::uint32_t value) { return put(put_u32, value); }
    Derived& i32(std::int32_t value) { return put(put_u32, static_cast<std::uint32_t>(value)); }
    Derived& f32(float value) { return put(put_f32, value); }
    Derived& f64(double value) { return put(put_f64, value); }
    Derived& text(std::string_view value, std::size_t width) {
        put_text(self().bytes, value, width);
        return self();
    }
    Derived& zeros(std::size_t count) {
        self().bytes.insert(self().bytes.end(), count, 0);
        return self();
    }

private:
    Derived& self() { return static_cast<Derived&>(*this); }
    template <class Put, class Value>
    Derived& put(Put put_value, Value value) {
        put_value(self().bytes, value);
        return self();
    }
};

struct BlockBuilder : BlockWriter<BlockBuilder> {
    MessageBytes bytes;
};

}  // namespace sim_standin::wire
