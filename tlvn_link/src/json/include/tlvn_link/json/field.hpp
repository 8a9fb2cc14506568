#pragma once
// One entry of a record's field table: key, member and how the key is read.
//
//   static constexpr auto json_fields = std::tuple{
//       json::field("name64", &FacilityData::name64),
//       json::field("region", &FacilityData::region),          // optional key
//       json::field("airport", &JSONCollector::airport).required(),
//       json::field("pavment_state", &JSONCollector::pavement_state).write_only(),
//   };

#include <optional>
#include <string_view>
#include <type_traits>

namespace tlvn_link::json {

template <class T>
inline constexpr bool is_optional_v = false;
template <class T>
inline constexpr bool is_optional_v<std::optional<T>> = true;

template <class R, class T>
struct Field {
    using record_type = R;
    using value_type = T;

    std::string_view key;
    T R::*member;
    // The key may be left out or hold null (std::optional members only).
    bool optional_key = false;
    // Read by the reader; a write-only field is an unknown key when read and
    // takes no place in the array form.
    bool readable = true;

    // For a std::optional member: the key must be there and its value is read
    // as the contained type (null refused); absent is still written as null.
    [[nodiscard]] constexpr Field required() const {
        Field f = *this;
        f.optional_key = false;
        return f;
    }

    [[nodiscard]] constexpr Field write_only() const {
        Field f = *this;
        f.readable = false;
        return f;
    }
};

template <class R, class T>
[[nodiscard]] constexpr Field<R, T> field(std::string_view key, T R::*member) {
    return Field<R, T>{key, member, is_optional_v<T>, true};
}

}  // namespace tlvn_link::json
