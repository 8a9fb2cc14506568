#include "tlvn_link/json/writer.hpp"

#include <charconv>
#include <utility>

#include "plain_run.hpp"
#include "tlvn_link/json/float_format.hpp"
#include "tlvn_link/json/string_escape.hpp"

namespace tlvn_link::json {

namespace {
template <class I>
void append_integer(std::string& out, I value) {
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, res.ptr);
}
}  // namespace

void Writer::separate() {
    if (after_key_) {
        after_key_ = false;
    } else if (!first_) {
        out_ += ',';
    }
    first_ = false;
}

void Writer::begin_object() {
    separate();
    out_ += '{';
    first_ = true;
}

void Writer::end_object() {
    out_ += '}';
    first_ = false;
}

void Writer::key(std::string_view name) {
    separate();
    // Field names are plain text, written in one step; a rare other one takes
    // the general path.
    if (plain_run_end(name, 0) == name.size()) {
        out_.append(1, '"').append(name).append("\":", 2);
    } else {
        append_json_string(out_, name);
        out_ += ':';
    }
    after_key_ = true;
}

void Writer::begin_array() {
    separate();
    out_ += '[';
    first_ = true;
}

void Writer::end_array() {
    out_ += ']';
    first_ = false;
}

void Writer::null() {
    separate();
    out_ += "null";
}

void Writer::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
}

void Writer::f64(double value) {
    separate();
    append_f64(out_, value);
}

void Writer::f32(float value) {
    separate();
    append_f32(out_, value);
}

void Writer::i64(std::int64_t value) {
    separate();
    append_integer(out_, value);
}

void Writer::u64(std::uint64_t value) {
    separate();
    append_integer(out_, value);
}

void Writer::string(std::string_view text) {
    separate();
    append_json_string(out_, text);
}

void Writer::hand_out_pieces(std::size_t piece_bytes, std::function<void(std::string_view)> sink) {
    piece_bytes_ = piece_bytes;
    sink_ = std::move(sink);
    out_.reserve(piece_bytes + piece_bytes / 2);
}

void Writer::piece_point() {
    if (!sink_ || out_.size() < piece_bytes_) return;
    sink_(out_);
    out_.clear();
}

}  // namespace tlvn_link::json
