#pragma once
// Pull reader over one JSON text. Every call reads from the current position;
// the first error ends the read. Positions in errors: see Error.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tlvn_link/json/result.hpp"

namespace tlvn_link::json {

enum class ValueKind { null, boolean, number, string, array, object };

// A JSON number: integers (no fraction, no exponent) keep their exact value
// when it fits 64 bits; everything else is the nearest double.
struct Number {
    enum class Kind { unsigned_integer, signed_integer, floating };
    Kind kind = Kind::unsigned_integer;
    std::uint64_t u = 0;  // unsigned_integer
    std::int64_t i = 0;   // signed_integer: written with a minus sign
    double f = 0.0;       // floating

    [[nodiscard]] double as_double() const noexcept;
    // "integer `5`", "floating point `1000.0`"
    [[nodiscard]] std::string describe() const;
};

// Open arrays and objects allowed at once; one more is an error.
inline constexpr std::size_t max_depth = 127;

class Reader {
public:
    explicit Reader(std::string_view text) noexcept : text_(text) {}

    // Kind of the next value (whitespace skipped); nothing consumed.
    Result<ValueKind> peek();

    Status read_null();
    Result<bool> read_bool();
    Result<Number> read_number();
    Status read_string(std::string& out);
    // The decoded text, valid until the next call on this reader.
    Result<std::string_view> read_string_view();

    // Arrays: begin_array, then next_element before each element (false once
    // the array has closed). end_array closes an array whose expected
    // elements are all read: more elements are "trailing characters", a
    // comma before the bracket is "trailing comma".
    Status begin_array();
    Result<bool> next_element();
    Status end_array();

    // Objects: begin_object, then next_key before each member (nullopt once
    // the object has closed); the key's ':' is consumed with it.
    Status begin_object();
    Result<std::optional<std::string_view>> next_key();

    // Reads one value of any kind and drops it, checking all of it.
    Status skip_value();

    // Only whitespace may follow the value: else "trailing characters".
    Status finish();

    // An error at the current position.
    [[nodiscard]] Error error(std::string description) const;
    // An error at the end of the last key read, before its ':'.
    [[nodiscard]] Error key_error(std::string description) const;
    // Reads the head of the next value and reports it as the wrong type:
    // "invalid type: <found>, expected <expected>" (or the syntax error).
    [[nodiscard]] Error unexpected(std::string_view expected);
    [[nodiscard]] Error invalid_type(const Number& found, std::string_view expected) const;
    [[nodiscard]] Error invalid_value(const Number& found, std::string_view expected) const;

    [[nodiscard]] std::size_t depth() const noexcept { return depth_; }

private:
    void skip_whitespace() noexcept;
    [[nodiscard]] bool at_end() const noexcept { return pos_ >= text_.size(); }
    [[nodiscard]] unsigned char current() const noexcept { return static_cast<unsigned char>(text_[pos_]); }
    // Consumes the offending byte so the error points at it.
    [[nodiscard]] Error fail_at_byte(std::string description);
    [[nodiscard]] Error error_at(std::size_t position, std::string description) const;
    Status expect_literal(std::string_view word);
    Status open(char bracket);
    void close() noexcept;
    Status decode_escape(std::string& out);
    Result<std::uint32_t> read_hex4();
    Result<Number> number_from_text(std::size_t start, bool negative, bool integral) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t depth_ = 0;
    std::size_t key_end_ = 0;  // just past the closing quote of the last key
    bool first_ = true;        // the innermost container has had no element yet
    std::string scratch_;
};

}  // namespace tlvn_link::json
