#include "tlvn_link/json/float_format.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace tlvn_link::json {

namespace {

// Shortest round-trip digits of a finite, non-negative value and K, the
// position of the decimal point relative to the first digit.
struct Digits {
    char text[32];
    int count = 0;
    int k = 0;
};

template <class F>
Digits shortest_digits(F value) {
    char sci[64];
    const auto res = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    Digits d;
    const char* p = sci;
    for (; p != res.ptr && *p != 'e'; ++p) {
        if (*p != '.') d.text[d.count++] = *p;
    }
    int exponent = 0;
    if (p != res.ptr) std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);
    d.k = exponent + 1;
    return d;
}

void lay_out(std::string& out, const Digits& d, int high, int low) {
    const std::string_view digits(d.text, static_cast<std::size_t>(d.count));
    const int e = d.k - d.count;
    if (e >= 0 && d.k <= high) {
        out += digits;
        out.append(static_cast<std::size_t>(e), '0');
        out += ".0";
    } else if (d.k >= 1 && d.k <= high) {
        out += digits.substr(0, static_cast<std::size_t>(d.k));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(d.k));
    } else if (d.k >= low && d.k <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.k), '0');
        out += digits;
    } else {
        out += digits[0];
        if (d.count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(d.k - 1);
    }
}

template <class F>
void append_json_float(std::string& out, F value, int high, int low) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (std::signbit(value)) out += '-';
    lay_out(out, shortest_digits(std::fabs(value)), high, low);
}

}  // namespace

void append_f64(std::string& out, double value) { append_json_float(out, value, 16, -4); }
void append_f32(std::string& out, float value) { append_json_float(out, value, 13, -5); }

std::string format_f64(double value) {
    std::string out;
    append_f64(out, value);
    return out;
}

std::string format_f32(float value) {
    std::string out;
    append_f32(out, value);
    return out;
}

void append_plain_f64(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::signbit(value)) out += '-';
    if (std::isinf(value)) {
        out += "inf";
        return;
    }
    lay_out(out, shortest_digits(std::fabs(value)), INT_MAX, INT_MIN);
}

}  // namespace tlvn_link::json
