/*
 * Packs one definition field from a JSON dump item, choosing the conversion by the field's wire
 * type and turning values that are missing, of the wrong kind or out of range into fixed defaults
 * instead of failing.
 */
#include "field_encoder.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "sim_standin/wire_writer.hpp"

namespace sim_standin {
namespace {

using facility_tables::WireType;
using nlohmann::json;

const json* member(const json& item, const std::string& key) {
    if (!item.is_object()) return nullptr;
    const auto it = item.find(key);
    return it == item.end() ? nullptr : &*it;
}

// Any number, integer or float, is read as a double; booleans, strings, objects and absent values
// give 0.0, and null gives NaN.
double float_value(const json* value) {
    if (value && value->is_number()) return value->get<double>();
    if (value && value->is_null()) return std::numeric_limits<double>::quiet_NaN();
    return 0.0;
}

// Only JSON integers count: 3.0 or "3" give no value, and an unsigned value above the int64
// maximum gives none rather than wrapping.
std::optional<std::int64_t> integer_value(const json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    return std::nullopt;
}

// Beyond the 32-bit range a value becomes an infinity of its sign.
float narrow(double value) {
    // NaN passes through unchanged because both comparisons are false for it.
    constexpr double max = std::numeric_limits<float>::max();
    if (value > max) return std::numeric_limits<float>::infinity();
    if (value < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Range-checks in the target type, then keeps its 32-bit pattern: -1 packs as 0xFFFFFFFF for I32
// but as 0 for U32, and 3000000000 packs for U32 but as 0 for I32.
template <typename T>
std::uint32_t ranged_bits(const json* value) {
    const auto v = integer_value(value);
    if (!v || *v < std::numeric_limits<T>::min() || *v > std::numeric_limits<T>::max()) return 0;
    return static_cast<std::uint32_t>(static_cast<T>(*v));
}

// Cuts at a character boundary so the block never ends in half a UTF-8
// sequence, which a reader would turn into the empty text.
std::string_view fit_utf8(std::string_view text, std::size_t width) {
    if (text.size() <= width) return text;
    // Example: width 8 and "ABCDEFGé" with é in bytes 7 and 8: byte 8 is a continuation byte
    // (10xxxxxx), so the cut moves back to 7. text[width] is in range because text is longer than
    // width.
    std::size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

void encode_field(MessageBytes& out, const facility_tables::FieldInfo& field, const std::string& key,
                  const json& item) {
    const json* value = member(item, key);
    switch (field.type) {
        case WireType::F64: wire::put_f64(out, float_value(value)); break;
        case WireType::F32: wire::put_f32(out, narrow(float_value(value))); break;
        case WireType::I32: wire::put_u32(out, ranged_bits<std::int32_t>(value)); break;
        case WireType::U32: wire::put_u32(out, ranged_bits<std::uint32_t>(value)); break;
        case WireType::Text: {
            // get_ptr gives null for a non-string value, so a number in a text field packs as the
            // empty text.
            const std::string* text = value ? value->get_ptr<const std::string*>() : nullptr;
            wire::put_text(out, text ? fit_utf8(*text, field.size) : std::string_view{}, field.size);
            break;
        }
    }
}

}  // namespace sim_standin
