#pragma once
// Streaming compact JSON writer: no whitespace, commas placed by the writer.

#include <cstdint>
#include <string>
#include <string_view>

namespace tlvn_link::json {

class Writer {
public:
    Writer() = default;
    explicit Writer(std::string buffer) : out_(std::move(buffer)) {}

    void begin_object();
    void end_object();
    // The key of the next member; the value follows with one value call.
    void key(std::string_view name);
    void begin_array();
    void end_array();

    void null();
    void boolean(bool value);
    void f64(double value);
    void f32(float value);
    void i64(std::int64_t value);
    void u64(std::uint64_t value);
    void string(std::string_view text);

    [[nodiscard]] const std::string& buffer() const noexcept { return out_; }
    [[nodiscard]] std::string take() && { return std::move(out_); }

private:
    void separate();

    std::string out_;
    bool first_ = true;       // no value yet in the innermost container
    bool after_key_ = false;  // the next value belongs to a key just written
};

}  // namespace tlvn_link::json
