#pragma once
// Streaming compact JSON writer: no whitespace, commas placed by the writer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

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

    // From now on the text is handed to sink in pieces, each once it has
    // reached piece_bytes at a piece point, so that a large document need
    // not be held whole; what is left after the last point stays in buffer().
    void hand_out_pieces(std::size_t piece_bytes, std::function<void(std::string_view)> sink);
    // A place between values where the text so far may be handed out.
    void piece_point();

private:
    void separate();

    std::string out_;
    std::function<void(std::string_view)> sink_;
    std::size_t piece_bytes_ = 0;
    bool first_ = true;       // no value yet in the innermost container
    bool after_key_ = false;  // the next value belongs to a key just written
};

}  // namespace tlvn_link::json
