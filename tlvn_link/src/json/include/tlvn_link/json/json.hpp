#pragma once
// Entry points: one function per direction for any value kind or record.

#include <string>
#include <string_view>

#include "tlvn_link/json/codec.hpp"
#include "tlvn_link/json/float_format.hpp"
#include "tlvn_link/json/reader.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/json/result.hpp"
#include "tlvn_link/json/writer.hpp"

namespace tlvn_link::json {

// Appends one value to the writer.
template <class T>
void write_value(Writer& w, const T& value) {
    Codec<T>::write(w, value);
}

// The compact JSON text of value.
template <class T>
[[nodiscard]] std::string write(const T& value) {
    Writer w;
    Codec<T>::write(w, value);
    return std::move(w).take();
}

// Reads a whole document: one value, then only whitespace.
template <class T>
[[nodiscard]] Result<T> read(std::string_view text) {
    Reader r(text);
    T value{};
    if (Status s = Codec<T>::read(r, value); !s) return std::move(s).error();
    if (Status s = r.finish(); !s) return std::move(s).error();
    return value;
}

}  // namespace tlvn_link::json
