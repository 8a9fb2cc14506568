#include "tlvn_link/json/codec.hpp"

#include <cmath>

namespace tlvn_link::json {

float narrow_to_f32(double value) noexcept {
    // Halfway between the largest float and 2^128: from here on the nearest
    // float is the infinity.
    constexpr double overflow = 0x1.ffffffp127;
    if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    if (std::fabs(value) >= overflow) return std::signbit(value) ? -infinity : infinity;
    return static_cast<float>(value);
}

namespace detail {

Status read_double(Reader& r, double& out, std::string_view expected) {
    auto kind = r.peek();
    if (!kind) return std::move(kind).error();
    if (*kind != ValueKind::number) return r.unexpected(expected);
    auto n = r.read_number();
    if (!n) return std::move(n).error();
    out = n->as_double();
    return {};
}

}  // namespace detail

Status Codec<float>::read(Reader& r, float& out) {
    double wide = 0.0;
    if (Status s = detail::read_double(r, wide, "f32"); !s) return s;
    out = narrow_to_f32(wide);
    return {};
}

Status Codec<bool>::read(Reader& r, bool& out) {
    auto kind = r.peek();
    if (!kind) return std::move(kind).error();
    if (*kind != ValueKind::boolean) return r.unexpected(expected());
    auto value = r.read_bool();
    if (!value) return std::move(value).error();
    out = *value;
    return {};
}

Status Codec<std::string>::read(Reader& r, std::string& out) {
    auto kind = r.peek();
    if (!kind) return std::move(kind).error();
    if (*kind != ValueKind::string) return r.unexpected(expected());
    return r.read_string(out);
}

}  // namespace tlvn_link::json
