#pragma once
// Text forms of floating-point values: the shortest digits that read back to
// the same value at the given width, laid out in plain or exponent form.

#include <string>

namespace tlvn_link::json {

// JSON forms: "null" for NaN and infinities; exponent form when
// K = digits + exponent exceeds 16 (f64) / 13 (f32) or is below -4 / -5;
// a whole number keeps ".0"; -0.0 stays "-0.0".
void append_f64(std::string& out, double value);
void append_f32(std::string& out, float value);
[[nodiscard]] std::string format_f64(double value);
[[nodiscard]] std::string format_f32(float value);

// Plain decimal, never an exponent, whole numbers with ".0" ("1000.0" for
// 1e3); "NaN", "inf", "-inf" for the others. Used in error descriptions.
void append_plain_f64(std::string& out, double value);

}  // namespace tlvn_link::json
