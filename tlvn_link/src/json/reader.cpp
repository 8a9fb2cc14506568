/*
 * Implements the pull reader: each read skips whitespace, checks the bytes at pos_ against the
 * JSON grammar and advances past them, and the first fault returns an Error that error_at
 * positions. Containers are tracked only by depth_ and the single first_ flag. open sets first_;
 * the first next_element or next_key clears it without needing a comma; every finished value and
 * every close also clears it, so the next item needs one. Strings come back as views into the
 * input unless an escape forces decoding into scratch_. Numbers keep exact 64-bit integers and
 * otherwise go through std::from_chars, with magnitude_overflows separating overflow from
 * underflow.
 */
#include "tlvn_link/json/reader.hpp"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>

#include "plain_run.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/json/float_format.hpp"
#include "tlvn_link/json/string_escape.hpp"

namespace tlvn_link::json {

namespace {

bool is_digit(unsigned char c) noexcept { return c >= '0' && c <= '9'; }

int hex_value(unsigned char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether a decimal text that std::from_chars found out of range is too
// large (as opposed to too small, which reads as zero).
bool magnitude_overflows(std::string_view number) noexcept {
    // magnitude is k in value = 0.d1d2… × 10^k: each integer digit from the first non-zero one
    // adds one, and each zero after the point before any non-zero digit subtracts one. For
    // example, "123.4e5" gives 3 + 5 = 8, too large, while "0.0012e-400" gives -2 - 400, too small
    // and read as zero.
    long long magnitude = 0;  // decimal position of the first non-zero digit
    bool seen_point = false, seen_nonzero = false;
    std::size_t i = number.starts_with('-') ? 1 : 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        const char c = number[i];
        if (c == '.') {
            seen_point = true;
        } else if (!seen_nonzero) {
            if (c != '0') {
                seen_nonzero = true;
                if (!seen_point) magnitude = 1;
            } else if (seen_point) {
                --magnitude;
            }
        } else if (!seen_point) {
            ++magnitude;
        }
    }
    long long exponent = 0;
    if (i < number.size()) {
        bool negative = false;
        ++i;
        // read_number only accepts an exponent with at least one digit after 'e' and its sign, so
        // number[i] is within the text here.
        if (number[i] == '+' || number[i] == '-') negative = number[i++] == '-';
        // Accumulation stops once the exponent reaches 100000, far past the double range either
        // way, so a long exponent cannot overflow the long long.
        for (; i < number.size() && exponent < 100000; ++i) exponent = exponent * 10 + (number[i] - '0');
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

}  // namespace

double Number::as_double() const noexcept {
    switch (kind) {
        // Integers above 2^53 round to the nearest double.
        case Kind::unsigned_integer: return static_cast<double>(u);
        case Kind::signed_integer: return static_cast<double>(i);
        case Kind::floating: break;
    }
    return f;
}

std::string Number::describe() const {
    switch (kind) {
        case Kind::unsigned_integer: return "integer `" + std::to_string(u) + "`";
        case Kind::signed_integer: return "integer `" + std::to_string(i) + "`";
        case Kind::floating: break;
    }
    std::string out = "floating point `";
    append_plain_f64(out, f);
    out += '`';
    return out;
}

void Reader::skip_whitespace() noexcept {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        // Only the four JSON whitespace bytes are skipped; any other byte, such as a form feed,
        // ends the run.
        if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return;
        ++pos_;
    }
}

Error Reader::error(std::string description) const { return error_at(pos_, std::move(description)); }

Error Reader::key_error(std::string description) const { return error_at(key_end_, std::move(description)); }

Error Reader::error_at(std::size_t position, std::string description) const {
    const std::size_t end = std::min(position, text_.size());
    const std::string_view before = text_.substr(0, end);
    const std::size_t last_newline = before.rfind('\n');
    const std::size_t line_start = last_newline == std::string_view::npos ? 0 : last_newline + 1;
    return Error{std::move(description), 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')),
                 end - line_start};
}

Error Reader::fail_at_byte(std::string description) {
    // At the end there is no byte to consume, so the error stands after the last byte.
    if (!at_end()) ++pos_;
    return error(std::move(description));
}

Result<ValueKind> Reader::peek() {
    skip_whitespace();
    // On success only whitespace is consumed; the value is judged by its first byte alone, so a
    // 't' counts as boolean before the literal is checked.
    if (at_end()) return error("EOF while parsing a value");
    switch (current()) {
        case 'n': return ValueKind::null;
        case 't':
        case 'f': return ValueKind::boolean;
        case '"': return ValueKind::string;
        case '[': return ValueKind::array;
        case '{': return ValueKind::object;
        default: break;
    }
    if (current() == '-' || is_digit(current())) return ValueKind::number;
    // The unknown byte is consumed so that the error column points at it.
    return fail_at_byte("expected value");
}

Status Reader::expect_literal(std::string_view word) {
    for (const char c : word) {
        if (at_end()) return error("EOF while parsing a value");
        // A mismatch is reported at the mismatching byte: "nul1" fails with the column on the '1'.
        if (text_[pos_] != c) return fail_at_byte("expected ident");
        ++pos_;
    }
    // After any value, the innermost container counts as having an element, so the next element or
    // key needs a comma.
    first_ = false;
    return {};
}

Status Reader::read_null() {
    skip_whitespace();
    return expect_literal("null");
}

Result<bool> Reader::read_bool() {
    skip_whitespace();
    // Any first byte other than 't' is checked against "false", so a wrong byte is reported as
    // "expected ident".
    const bool value = !at_end() && current() == 't';
    if (Status s = expect_literal(value ? "true" : "false"); !s) return std::move(s).error();
    return value;
}

Result<Number> Reader::read_number() {
    skip_whitespace();
    const std::size_t start = pos_;
    const bool negative = !at_end() && current() == '-';
    if (negative) ++pos_;
    if (at_end()) return error("EOF while parsing a value");
    // A leading zero may not be followed by another digit: "01" fails at the '1'.
    if (current() == '0') {
        ++pos_;
        if (!at_end() && is_digit(current())) return fail_at_byte("invalid number");
    } else if (is_digit(current())) {
        while (!at_end() && is_digit(current())) ++pos_;
    } else {
        return fail_at_byte("invalid number");
    }
    // integral stays true only without a fraction or exponent; "1.0" and "1e2" become floating
    // even though they are whole.
    bool integral = true;
    if (!at_end() && current() == '.') {
        integral = false;
        ++pos_;
        if (at_end()) return error("EOF while parsing a value");
        if (!is_digit(current())) return fail_at_byte("invalid number");
        while (!at_end() && is_digit(current())) ++pos_;
    }
    if (!at_end() && (current() == 'e' || current() == 'E')) {
        integral = false;
        ++pos_;
        if (!at_end() && (current() == '+' || current() == '-')) ++pos_;
        if (at_end()) return error("EOF while parsing a value");
        if (!is_digit(current())) return fail_at_byte("invalid number");
        while (!at_end() && is_digit(current())) ++pos_;
    }
    first_ = false;
    return number_from_text(start, negative, integral);
}

Result<Number> Reader::number_from_text(std::size_t start, bool negative, bool integral) const {
    const std::string_view number = text_.substr(start, pos_ - start);
    if (integral) {
        std::uint64_t magnitude = 0;
        // number.data() + negative skips the minus sign. Magnitudes above 2^64 - 1 make from_chars
        // fail, and such integers fall through to the double path.
        const auto res = std::from_chars(number.data() + negative, number.data() + number.size(), magnitude);
        if (res.ec == std::errc{}) {
            Number n;
            if (!negative) {
                n.kind = Number::Kind::unsigned_integer;
                n.u = magnitude;
                return n;
            }
            // Magnitudes up to 2^63 fit a negative int64: 0 - magnitude wraps in unsigned
            // arithmetic and converts to the negative value, so 2^63 gives the int64 minimum. "-0"
            // becomes a signed_integer zero.
            if (magnitude <= (std::uint64_t{1} << 63)) {
                n.kind = Number::Kind::signed_integer;
                n.i = magnitude == 0 ? 0 : static_cast<std::int64_t>(0 - magnitude);
                return n;
            }
        }
    }
    Number n;
    n.kind = Number::Kind::floating;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), n.f);
    // Out of range means too large or too small; magnitude_overflows tells which, and an underflow
    // keeps its sign as -0.0 or 0.0.
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude_overflows(number)) return error("number out of range");
        n.f = negative ? -0.0 : 0.0;
    } else if (res.ec != std::errc{} || std::isinf(n.f)) {
        return error("number out of range");
    }
    return n;
}

Result<std::uint32_t> Reader::read_hex4() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Both letter cases are accepted, and each digit is consumed before the next one is
        // checked.
        if (at_end()) return error("EOF while parsing a string");
        const int digit = hex_value(current());
        if (digit < 0) return fail_at_byte("invalid escape");
        ++pos_;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

Status Reader::decode_escape(std::string& out) {
    // Called with pos_ on the backslash. The letter after it is consumed before "invalid escape"
    // is raised, so the error points at that letter.
    ++pos_;  // the backslash
    if (at_end()) return error("EOF while parsing a string");
    const char c = text_[pos_++];
    switch (c) {
        case '"': out += '"'; return {};
        case '\\': out += '\\'; return {};
        case '/': out += '/'; return {};
        case 'b': out += '\b'; return {};
        case 'f': out += '\f'; return {};
        case 'n': out += '\n'; return {};
        case 'r': out += '\r'; return {};
        case 't': out += '\t'; return {};
        case 'u': break;
        default: return error("invalid escape");
    }
    auto unit = read_hex4();
    if (!unit) return std::move(unit).error();
    char32_t cp = *unit;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return error("lone surrogate in hex escape");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        if (text_.substr(pos_, 2) != "\\u") {
            if (at_end()) return error("EOF while parsing a string");
            return error("lone surrogate in hex escape");
        }
        pos_ += 2;
        auto low = read_hex4();
        if (!low) return std::move(low).error();
        if (*low < 0xDC00 || *low > 0xDFFF) return error("lone surrogate in hex escape");
        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
    }
    tlvn_base::append_utf8(out, cp);
    return {};
}

Result<std::string_view> Reader::read_string_view() {
    skip_whitespace();
    if (at_end()) return error("EOF while parsing a value");
    if (current() != '"') return fail_at_byte("expected string");
    ++pos_;
    const std::size_t start = pos_;
    std::size_t run = start;  // first byte not yet copied to scratch_
    bool escaped = false;     // no copy is made while there is no escape
    for (;;) {
        while (!at_end()) {
            // plain_run_end stops at the quote, the backslash, a control byte or a non-ASCII byte.
            // A non-ASCII byte starts a UTF-8 sequence that is validated and stepped over whole,
            // and scanning then continues.
            pos_ = plain_run_end(text_, pos_);
            if (at_end()) break;
            const unsigned char c = current();
            if (c < 0x80) break;
            const std::size_t n = tlvn_base::utf8_sequence_length(text_, pos_);
            if (n == 0) return fail_at_byte("invalid UTF-8 in string");
            pos_ += n;
        }
        if (at_end()) return error("EOF while parsing a string");
        const unsigned char c = current();
        if (c == '"') break;
        if (c < 0x20) return fail_at_byte("control character (\\u0000-\\u001F) found while parsing a string");
        // On the first escape scratch_ is reset. It then collects the raw text before each escape
        // plus the decoded escape, and after the closing quote the text since the last escape.
        if (!escaped) {
            escaped = true;
            scratch_.clear();
        }
        scratch_.append(text_.substr(run, pos_ - run));
        if (Status s = decode_escape(scratch_); !s) return std::move(s).error();
        run = pos_;
    }
    if (escaped) scratch_.append(text_.substr(run, pos_ - run));
    const std::string_view plain = text_.substr(start, pos_ - start);
    ++pos_;  // closing quote
    first_ = false;
    // Without escapes the view points into the input; with them it points into scratch_, which the
    // next string read overwrites.
    return escaped ? std::string_view(scratch_) : plain;
}

Status Reader::read_string(std::string& out) {
    auto text = read_string_view();
    if (!text) return std::move(text).error();
    out.assign(*text);
    return {};
}

Status Reader::open(char bracket) {
    skip_whitespace();
    if (at_end()) return error("EOF while parsing a value");
    if (text_[pos_] != bracket) return fail_at_byte(bracket == '[' ? "expected `[`" : "expected `{`");
    ++pos_;
    // The bracket is consumed before the depth check, so the limit error points past it; the 128th
    // nested opening fails.
    if (depth_ == max_depth) return error("recursion limit exceeded");
    ++depth_;
    first_ = true;
    return {};
}

// Called with pos_ on the closing bracket. The container just closed is an element of its parent,
// so first_ becomes false.
void Reader::close() noexcept {
    ++pos_;
    --depth_;
    first_ = false;
}

Status Reader::begin_array() { return open('['); }
Status Reader::begin_object() { return open('{'); }

Result<bool> Reader::next_element() {
    skip_whitespace();
    if (at_end()) return error("EOF while parsing a list");
    if (current() == ']') {
        close();
        return false;
    }
    // The first element needs no comma and every later one does. A ']' right after a comma is a
    // trailing comma, so "[1,]" fails at the bracket.
    if (first_) {
        first_ = false;
        return true;
    }
    if (current() != ',') return fail_at_byte("expected `,` or `]`");
    ++pos_;
    skip_whitespace();
    if (at_end()) return error("EOF while parsing a value");
    if (current() == ']') return fail_at_byte("trailing comma");
    return true;
}

Status Reader::end_array() {
    skip_whitespace();
    if (at_end()) return error("EOF while parsing a list");
    if (current() == ']') {
        close();
        return {};
    }
    // Reached only after all expected elements are read, so a comma here means more elements
    // follow.
    if (current() != ',') return fail_at_byte("expected `,` or `]`");
    ++pos_;
    skip_whitespace();
    if (!at_end() && current() == ']') return fail_at_byte("trailing comma");
    // The first byte of the extra element is consumed so the error points at it; at the end of the
    // text there is no byte to consume.
    return fail_at_byte("trailing characters");
}

Result<std::optional<std::string_view>> Reader::next_key() {
    skip_whitespace();
    if (at_end()) return error("EOF while parsing an object");
    if (current() == '}') {
        close();
        return std::optional<std::string_view>{};
    }
    if (!first_) {
        if (current() != ',') return fail_at_byte("expected `,` or `}`");
        ++pos_;
        skip_whitespace();
        if (at_end()) return error("EOF while parsing a value");
        if (current() == '}') return fail_at_byte("trailing comma");
    }
    first_ = false;
    // Only string keys are accepted, so "{1:2}" fails at the '1'.
    if (current() != '"') return fail_at_byte("key must be a string");
    auto key = read_string_view();
    if (!key) return std::move(key).error();
    // Recorded before the whitespace and colon are skipped, so key_error points right after the
    // key's closing quote.
    key_end_ = pos_;
    skip_whitespace();
    if (at_end()) return error("EOF while parsing an object");
    if (current() != ':') return fail_at_byte("expected `:`");
    ++pos_;
    return std::optional<std::string_view>{*key};
}

Status Reader::skip_value() {
    // Iterative, so that deep nesting cannot exhaust the stack.
    std::bitset<max_depth> in_object;
    // Bit d of in_object tells whether the container opened at depth base + d + 1 is an object.
    // base is the depth when skipping began, so a value inside an already open container can be
    // skipped.
    const std::size_t base = depth_;
    for (;;) {
        auto kind = peek();
        if (!kind) return std::move(kind).error();
        Status step;
        switch (*kind) {
            case ValueKind::null: step = read_null(); break;
            case ValueKind::boolean:
                if (auto b = read_bool(); !b) step = std::move(b).error();
                break;
            case ValueKind::number:
                if (auto n = read_number(); !n) step = std::move(n).error();
                break;
            case ValueKind::string:
                if (auto s = read_string_view(); !s) step = std::move(s).error();
                break;
            case ValueKind::array:
            case ValueKind::object:
                step = open(*kind == ValueKind::array ? '[' : '{');
                // The bit is set only when open succeeded; on failure step carries the error out.
                if (step) in_object[depth_ - base - 1] = *kind == ValueKind::object;
                break;
        }
        if (!step) return step;
        // After each scalar or opened container, the reader climbs: while the innermost container
        // has no further member, next_key or next_element closes it and the loop checks its
        // parent, until base is reached again. For example, {"a":[1]} opens the object, reads key
        // a, opens the array, reads 1, then closes both and returns.
        for (;;) {
            if (depth_ == base) return {};
            if (in_object[depth_ - base - 1]) {
                auto key = next_key();
                if (!key) return std::move(key).error();
                if (*key) break;
            } else {
                auto more = next_element();
                if (!more) return std::move(more).error();
                if (*more) break;
            }
        }
    }
}

Status Reader::finish() {
    skip_whitespace();
    // The offending byte is consumed so the column points at it.
    if (!at_end()) return fail_at_byte("trailing characters");
    return {};
}

// Scalars are consumed, so the error stands after the offending value; a syntax error met while
// reading it is returned instead.
Error Reader::unexpected(std::string_view expected) {
    auto kind = peek();
    if (!kind) return std::move(kind).error();
    std::string found;
    switch (*kind) {
        case ValueKind::null:
            if (Status s = read_null(); !s) return std::move(s).error();
            found = "null";
            break;
        case ValueKind::boolean: {
            auto b = read_bool();
            if (!b) return std::move(b).error();
            found = *b ? "boolean `true`" : "boolean `false`";
            break;
        }
        case ValueKind::number: {
            auto n = read_number();
            if (!n) return std::move(n).error();
            // Numbers are described through invalid_type, so their message matches the one a codec
            // gives after reading a number itself.
            return invalid_type(*n, expected);
        }
        case ValueKind::string: {
            auto s = read_string_view();
            if (!s) return std::move(s).error();
            found = "string ";
            // The found string is written as quoted, escaped JSON, so control characters appear as
            // escapes in the message.
            append_json_string(found, *s);
            break;
        }
        // The bracket stays unread: the error stands before the value.
        case ValueKind::array: found = "sequence"; break;
        case ValueKind::object: found = "map"; break;
    }
    return error("invalid type: " + found + ", expected " + std::string(expected));
}

Error Reader::invalid_type(const Number& found, std::string_view expected) const {
    return error("invalid type: " + found.describe() + ", expected " + std::string(expected));
}

Error Reader::invalid_value(const Number& found, std::string_view expected) const {
    return error("invalid value: " + found.describe() + ", expected " + std::string(expected));
}

}  // namespace tlvn_link::json
