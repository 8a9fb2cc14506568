// What one received message turns into: a notification with a small payload
// record pointing into SimConnect's receive buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <string>
#include <string_view>
#include <variant>

#include "flightwire_sdk/simconnect/error.hpp"
#include "flightwire_sdk/simconnect/record_kind.hpp"

namespace flightwire_sdk::simconnect {

namespace detail {

// Checks the payload's kind against `kind` and copies the kind's bytes into
// `out`; nothing is copied on an error.
[[nodiscard]] Result<void> copy_record(const RecordKindInfo& kind, std::string_view type_name,
                                       const std::byte* data_addr, std::size_t data_size, void* out);

template <WireRecord Wire>
Result<Wire> convert(std::string_view type_name, const std::byte* data_addr, std::size_t data_size) {
    static_assert(sizeof(Wire) == RecordKindInfo(Wire::record_kind).bytes,
                  "the wire record's size differs from its kind's byte count");
    Wire record;
    if (auto copied = copy_record(Wire::record_kind, type_name, data_addr, data_size, &record); !copied)
        return std::move(copied).error();
    return record;
}

}  // namespace detail

// data_addr and data_size describe the data block of the received message;
// valid only until the next get_next_dispatch on the connection.

struct DataObject {
    std::string type_name;
    const std::byte* data_addr = nullptr;
    std::size_t data_size = 0;
    // The request the record answers: its user request id.
    std::uint32_t request_id = 0;
    // The kind the payload was named by, one of those the dispatch was given;
    // none for a payload made elsewhere.
    const RecordKindInfo* kind = nullptr;

    // For a facility kind: the payload's type name must occur in the kind's
    // path; a mismatch also writes one line to standard output.
    template <WireRecord Wire>
    Result<Wire> try_into_record() const {
        static_assert(RecordKindInfo(Wire::record_kind).form == CheckForm::Facility,
                      "DataObject converts to facility records only");
        return detail::convert<Wire>(type_name, data_addr, data_size);
    }

    bool operator==(const DataObject&) const = default;
};

struct UserCraftObject {
    std::string type_name;
    const std::byte* data_addr = nullptr;
    std::size_t data_size = 0;

    template <WireRecord Wire>
    Result<Wire> try_into_record() const {
        static_assert(RecordKindInfo(Wire::record_kind).form == CheckForm::Aircraft,
                      "UserCraftObject converts to aircraft records only");
        return detail::convert<Wire>(type_name, data_addr, data_size);
    }

    bool operator==(const UserCraftObject&) const = default;
};

struct AiCraftObject {
    // The request the record answers, counted from the AI definition's id:
    // the received request id less that id, wrapping.
    std::uint32_t request_id = 0;
    std::string type_name;
    const std::byte* data_addr = nullptr;
    std::size_t data_size = 0;
    // The object whose data this is.
    std::uint32_t object_id = 0;

    template <WireRecord Wire>
    Result<Wire> try_into_record() const {
        static_assert(RecordKindInfo(Wire::record_kind).form == CheckForm::Aircraft,
                      "AiCraftObject converts to aircraft records only");
        return detail::convert<Wire>(type_name, data_addr, data_size);
    }

    bool operator==(const AiCraftObject&) const = default;
};

namespace notification {

struct Open {
    bool operator==(const Open&) const = default;
};
struct Quit {
    bool operator==(const Quit&) const = default;
};
// The end of the answer to one facility request.
struct FacilityDataEnd {
    std::uint32_t request_id = 0;
    bool operator==(const FacilityDataEnd&) const = default;
};

}  // namespace notification

using Notification = std::variant<notification::Open, notification::Quit, UserCraftObject, AiCraftObject, DataObject,
                                  notification::FacilityDataEnd>;

// The text bytes before the first zero byte (all of them without one), or
// the empty text when they are not valid UTF-8.
std::string fixed_c_str_to_string(const char* field, std::size_t size);

template <std::size_t N>
std::string fixed_c_str_to_string(const char (&field)[N]) {
    return fixed_c_str_to_string(field, N);
}

}  // namespace flightwire_sdk::simconnect
