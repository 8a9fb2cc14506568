/*
 * Generates, from a record's field table, the Codec that writes and reads that record. Writing
 * emits one object whose keys follow an index permutation that is computed and checked at compile
 * time. Reading peeks the next value and accepts either form. For an object, each key is matched
 * against the readable fields by a fold over the field indices, and a 64-bit mask of seen fields
 * reports duplicates during the read and missing keys after the object closes. For an array, the
 * readable fields are taken in table order, and the array must end exactly after them.
 */
#pragma once
// The one engine behind every record: a record declares
//   static constexpr std::string_view json_name = "NameData";
//   static constexpr auto json_fields = std::tuple{json::field("name", &NameData::name)};
// and optionally the key order of its writer, when it differs:
//   static constexpr std::array json_write_order{std::string_view{"airport"}, ...};
// Written: an object, keys in write order. Read: an object (any key order,
// unknown keys skipped) or an array of the readable fields in table order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "tlvn_link/json/codec.hpp"
#include "tlvn_link/json/field.hpp"

namespace tlvn_link::json {

template <class R>
concept Record = requires {
    { R::json_name } -> std::convertible_to<std::string_view>;
    std::tuple_size<std::remove_cvref_t<decltype(R::json_fields)>>::value;
};

namespace detail {

template <class R>
inline constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(R::json_fields)>>;

template <class R>
consteval std::array<std::string_view, field_count<R>> field_keys() {
    // Keys in table order, used to find duplicates and to map json_write_order names onto field
    // indices.
    return std::apply([](const auto&... f) { return std::array<std::string_view, field_count<R>>{f.key...}; },
                      R::json_fields);
}

template <class R>
consteval std::size_t readable_count() {
    // The array form and its "invalid length" message count only readable fields, not field_count.
    return std::apply([](const auto&... f) { return (std::size_t{0} + ... + (f.readable ? 1 : 0)); }, R::json_fields);
}

// Indices into json_fields in the order the writer emits them.
template <class R>
consteval std::array<std::size_t, field_count<R>> write_permutation() {
    constexpr auto keys = field_keys<R>();
    std::array<std::size_t, field_count<R>> order{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            // A throw reached in a consteval function stops compilation, so a duplicate key or a
            // bad write order is a build error; without json_write_order the permutation stays the
            // identity.
            if (keys[i] == keys[j]) throw "a key appears twice in json_fields";
        }
        order[i] = i;
    }
    // Example: fields a, b, c with json_write_order {c, a, b} give order {2, 0, 1}; naming b twice
    // trips the used check, and an unknown name runs j to keys.size().
    if constexpr (requires { R::json_write_order; }) {
        static_assert(R::json_write_order.size() == field_count<R>, "json_write_order must list every field once");
        std::array<bool, field_count<R>> used{};
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::size_t j = 0;
            while (j < keys.size() && keys[j] != R::json_write_order[i]) ++j;
            if (j == keys.size() || used[j]) throw "json_write_order must list every key of json_fields once";
            used[j] = true;
            order[i] = j;
        }
    }
    return order;
}

inline std::string arity_text(std::string_view name, std::size_t n) {
    return "struct " + std::string(name) + " with " + std::to_string(n) + (n == 1 ? " element" : " elements");
}

}  // namespace detail

template <Record R>
struct Codec<R> {
    static constexpr std::size_t count = detail::field_count<R>;
    // read_object keeps one bit per field in a std::uint64_t, which caps the table at 64 entries.
    static_assert(count <= 64, "a record has at most 64 fields");

    static std::string expected() { return "struct " + std::string(R::json_name); }

    static void write(Writer& w, const R& record) {
        // write_field<order[I]> emits field order[I] as the I-th member: its key, then its value
        // through the member type's Codec.
        static constexpr auto order = detail::write_permutation<R>();
        w.begin_object();
        [&]<std::size_t... I>(std::index_sequence<I...>) { (write_field<order[I]>(w, record), ...); }
        (std::make_index_sequence<count>{});
        w.end_object();
    }

    static Status read(Reader& r, R& record) {
        // A peek error is returned as it is; a value of another kind is read through and reported
        // as an invalid type against "struct <json_name>".
        auto kind = r.peek();
        if (!kind) return std::move(kind).error();
        if (*kind == ValueKind::object) return read_object(r, record);
        if (*kind == ValueKind::array) return read_array(r, record);
        return r.unexpected(expected());
    }

private:
    template <std::size_t I>
    static constexpr const auto& field_at() {
        return std::get<I>(R::json_fields);
    }

    template <std::size_t I>
    static void write_field(Writer& w, const R& record) {
        constexpr const auto& f = field_at<I>();
        using T = typename std::remove_cvref_t<decltype(f)>::value_type;
        w.key(f.key);
        Codec<T>::write(w, record.*(f.member));
    }

    template <std::size_t I>
    static Status read_field(Reader& r, R& record) {
        constexpr const auto& f = field_at<I>();
        using T = typename std::remove_cvref_t<decltype(f)>::value_type;
        // A std::optional member with a required key is read as its contained type into a freshly
        // emplaced value, so null is refused; with an optional key the optional's own Codec reads
        // either null or a value.
        if constexpr (is_optional_v<T>) {
            if constexpr (!f.optional_key) {
                return Codec<typename T::value_type>::read(r, (record.*(f.member)).emplace());
            }
        }
        return Codec<T>::read(r, record.*(f.member));
    }

    // Reads the member's value when key names field I; true when it did.
    template <std::size_t I>
    static bool read_if_key(Reader& r, R& record, std::string_view key, std::uint64_t& seen, Status& status) {
        constexpr const auto& f = field_at<I>();
        // Write-only fields never match, so their keys fall through to skip_value like unknown
        // ones.
        if constexpr (!f.readable) {
            return false;
        } else {
            // The key view may point into the reader's scratch buffer, which reading the value can
            // overwrite; it is compared before read_field, and the || fold in read_object stops at
            // this match, so the key is not looked at again.
            if (key != f.key) return false;
            constexpr std::uint64_t bit = std::uint64_t{1} << I;
            if (seen & bit) {
                // The error stands at the end of the repeated key, before its value is read.
                status = r.key_error("duplicate field `" + std::string(f.key) + "`");
            } else {
                seen |= bit;
                status = read_field<I>(r, record);
            }
            return true;
        }
    }

    // Checks field I after the object closed; false stops at the first fault.
    template <std::size_t I>
    static bool check_present(Reader& r, R& record, std::uint64_t seen, Status& status) {
        constexpr const auto& f = field_at<I>();
        if constexpr (f.readable) {
            if (!(seen & (std::uint64_t{1} << I))) {
                // Only optional-key fields may be absent; resetting them means a value that was in
                // the record before reading does not survive.
                if constexpr (f.optional_key) {
                    (record.*(f.member)).reset();
                } else {
                    status = r.error("missing field `" + std::string(f.key) + "`");
                    return false;
                }
            }
        }
        return true;
    }

    static Status read_object(Reader& r, R& record) {
        if (Status s = r.begin_object(); !s) return s;
        std::uint64_t seen = 0;
        for (;;) {
            auto key = r.next_key();
            if (!key) return std::move(key).error();
            if (!*key) break;
            Status status;
            const bool known = [&]<std::size_t... I>(std::index_sequence<I...>) {
                return (read_if_key<I>(r, record, **key, seen, status) || ...);
            }
            (std::make_index_sequence<count>{});
            // Unknown and write-only keys still have their value checked in full before it is
            // dropped.
            if (!known) status = r.skip_value();
            if (!status) return status;
        }
        Status status;
        // The && fold stops at the first missing required field, so only that one is reported,
        // positioned just past the closing brace.
        [&]<std::size_t... I>(std::index_sequence<I...>) { (void)(check_present<I>(r, record, seen, status) && ...); }
        (std::make_index_sequence<count>{});
        return status;
    }

    template <std::size_t I>
    static bool read_element(Reader& r, R& record, std::size_t& read_so_far, Status& status) {
        constexpr const auto& f = field_at<I>();
        if constexpr (f.readable) {
            auto more = r.next_element();
            if (!more) {
                status = std::move(more).error();
                return false;
            }
            // The array closed early: a record with three readable fields given [1,2] reports
            // "invalid length 2, expected struct <json_name> with 3 elements".
            if (!*more) {
                status = r.error("invalid length " + std::to_string(read_so_far) + ", expected " +
                                 detail::arity_text(R::json_name, detail::readable_count<R>()));
                return false;
            }
            status = read_field<I>(r, record);
            ++read_so_far;
            return status.ok();
        } else {
            return true;
        }
    }

    static Status read_array(Reader& r, R& record) {
        if (Status s = r.begin_array(); !s) return s;
        std::size_t read_so_far = 0;
        Status status;
        const bool complete = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (read_element<I>(r, record, read_so_far, status) && ...);
        }
        (std::make_index_sequence<count>{});
        // A short array or a bad element has already set status; once all fields are read,
        // end_array rejects any further element as trailing characters.
        if (!complete) return status;
        return r.end_array();
    }
};

}  // namespace tlvn_link::json
