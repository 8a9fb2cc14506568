#pragma once
// Value kinds: Codec<T> writes a T and reads one JSON value into a T.
// Provided: f64 (double), f32 (float), i32, u32, u16, flag (bool), text
// (std::string), optional (std::optional: null when absent), list
// (std::vector), fixed-length array (std::array); records in record.hpp.
// A custom type gets a specialization with expected(), write() and read().

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tlvn_link/json/reader.hpp"
#include "tlvn_link/json/writer.hpp"

namespace tlvn_link::json {

template <class T>
struct Codec;

// Nearest 32-bit value; beyond the 32-bit range an infinity of the same sign
// (a plain conversion would be undefined there).
[[nodiscard]] float narrow_to_f32(double value) noexcept;

namespace detail {

// Reads a JSON number (any form) as its nearest double.
Status read_double(Reader& r, double& out, std::string_view expected);

template <class I>
struct IntegerCodec {
    static void write(Writer& w, I value) {
        if constexpr (std::numeric_limits<I>::is_signed) {
            w.i64(value);
        } else {
            w.u64(value);
        }
    }

    // The expected text is built only on the way to an error.
    static Status read(Reader& r, I& out) {
        auto kind = r.peek();
        if (!kind) return std::move(kind).error();
        if (*kind != ValueKind::number) return r.unexpected(Codec<I>::expected());
        auto n = r.read_number();
        if (!n) return std::move(n).error();
        switch (n->kind) {
            case Number::Kind::floating: return r.invalid_type(*n, Codec<I>::expected());
            case Number::Kind::unsigned_integer:
                if (n->u > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
                    return r.invalid_value(*n, Codec<I>::expected());
                }
                out = static_cast<I>(n->u);
                return {};
            case Number::Kind::signed_integer:
                if (n->i < static_cast<std::int64_t>(std::numeric_limits<I>::min())) {
                    return r.invalid_value(*n, Codec<I>::expected());
                }
                out = static_cast<I>(n->i);
                return {};
        }
        return {};
    }
};

}  // namespace detail

template <>
struct Codec<double> {
    static std::string expected() { return "f64"; }
    static void write(Writer& w, double value) { w.f64(value); }
    static Status read(Reader& r, double& out) { return detail::read_double(r, out, "f64"); }
};

template <>
struct Codec<float> {
    static std::string expected() { return "f32"; }
    static void write(Writer& w, float value) { w.f32(value); }
    static Status read(Reader& r, float& out);
};

template <>
struct Codec<std::int32_t> : detail::IntegerCodec<std::int32_t> {
    static std::string expected() { return "i32"; }
};

template <>
struct Codec<std::uint32_t> : detail::IntegerCodec<std::uint32_t> {
    static std::string expected() { return "u32"; }
};

template <>
struct Codec<std::uint16_t> : detail::IntegerCodec<std::uint16_t> {
    static std::string expected() { return "u16"; }
};

template <>
struct Codec<bool> {
    static std::string expected() { return "a boolean"; }
    static void write(Writer& w, bool value) { w.boolean(value); }
    static Status read(Reader& r, bool& out);
};

template <>
struct Codec<std::string> {
    static std::string expected() { return "a string"; }
    static void write(Writer& w, const std::string& value) { w.string(value); }
    static Status read(Reader& r, std::string& out);
};

template <class T>
struct Codec<std::optional<T>> {
    static std::string expected() { return Codec<T>::expected(); }

    static void write(Writer& w, const std::optional<T>& value) {
        if (value) {
            Codec<T>::write(w, *value);
        } else {
            w.null();
        }
    }

    static Status read(Reader& r, std::optional<T>& out) {
        auto kind = r.peek();
        if (!kind) return std::move(kind).error();
        if (*kind == ValueKind::null) {
            out.reset();
            return r.read_null();
        }
        return Codec<T>::read(r, out.emplace());
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string expected() { return "a sequence"; }

    static void write(Writer& w, const std::vector<T>& values) {
        w.begin_array();
        for (const T& value : values) Codec<T>::write(w, value);
        w.end_array();
    }

    static Status read(Reader& r, std::vector<T>& out) {
        auto kind = r.peek();
        if (!kind) return std::move(kind).error();
        if (*kind != ValueKind::array) return r.unexpected(expected());
        if (Status s = r.begin_array(); !s) return s;
        out.clear();
        for (;;) {
            auto more = r.next_element();
            if (!more) return std::move(more).error();
            if (!*more) return {};
            if (Status s = Codec<T>::read(r, out.emplace_back()); !s) return s;
        }
    }
};

template <class T, std::size_t N>
struct Codec<std::array<T, N>> {
    static std::string expected() { return "an array of length " + std::to_string(N); }

    static void write(Writer& w, const std::array<T, N>& values) {
        w.begin_array();
        for (const T& value : values) Codec<T>::write(w, value);
        w.end_array();
    }

    static Status read(Reader& r, std::array<T, N>& out) {
        auto kind = r.peek();
        if (!kind) return std::move(kind).error();
        if (*kind != ValueKind::array) return r.unexpected(expected());
        if (Status s = r.begin_array(); !s) return s;
        for (std::size_t i = 0; i < N; ++i) {
            auto more = r.next_element();
            if (!more) return std::move(more).error();
            if (!*more) return r.error("invalid length " + std::to_string(i) + ", expected " + expected());
            if (Status s = Codec<T>::read(r, out[i]); !s) return s;
        }
        return r.end_array();
    }
};

}  // namespace tlvn_link::json
