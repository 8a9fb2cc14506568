/*
 * Formats binding values as record forms "Name { a: x, b: y }", tuple forms "Name(x)" and escaped
 * quoted texts. A visitor picks one form for each error alternative. Payload texts show the type
 * name and the data address, never the data bytes. The exception text nests the text of its
 * header.
 */
#include "flightwire_sdk/simconnect/debug_text.hpp"

#include <charconv>
#include <cstdint>
#include <iterator>

#include <SimConnect.h>

namespace flightwire_sdk::simconnect {
namespace {

// Lower-case hexadecimal digits.
std::string hex_digits(std::uintmax_t value) {
    // Two hex digits per byte of the value fit its largest value, so to_chars never runs out of
    // room and its ptr always ends the digits; for example 255 gives "ff".
    char digits[2 * sizeof value];
    char* end = std::to_chars(std::begin(digits), std::end(digits), value, 16).ptr;
    return std::string(digits, end);
}

// The fold appends the fields in order, with a comma before each one but the first. For example,
// record_form("R", "a: 1", "b: 2") gives "R { a: 1, b: 2 }".
template <class... Fields>
std::string record_form(std::string_view name, const Fields&... fields) {
    std::string text(name);
    text += " { ";
    bool first = true;
    ((text += (first ? "" : ", "), text += fields, first = false), ...);
    text += " }";
    return text;
}

std::string field(std::string_view name, std::string_view value) {
    return std::string(name) + ": " + std::string(value);
}

// Numbers are written in decimal. Narrower unsigned fields, such as the header's DWORDs, widen to
// uint64_t here.
std::string field(std::string_view name, std::uint64_t value) { return field(name, std::to_string(value)); }

std::string tuple_form(std::string_view name, std::string_view value) {
    return std::string(name) + "(" + std::string(value) + ")";
}

// There is one overload for each alternative of SimConnectError, so std::visit will not compile if
// an alternative is added without a text.
struct ErrorText {
    std::string operator()(const simconnect_error::SimConnectError& e) const {
        return tuple_form("SimConnectError", std::to_string(e.hresult));
    }
    std::string operator()(const simconnect_error::SimConnectException& e) const {
        return tuple_form("SimConnectException", std::to_string(e.code));
    }
    std::string operator()(const simconnect_error::UnimplementedMessageType& e) const {
        return tuple_form("UnimplementedMessageType", std::to_string(e.id));
    }
    std::string operator()(const simconnect_error::ObjectMismatch& e) const {
        return record_form("ObjectMismatch", field("actual", debug_quoted(e.actual)),
                           field("expected", debug_quoted(e.expected)));
    }
    std::string operator()(const simconnect_error::UnexpectedError& e) const {
        return tuple_form("UnexpectedError", debug_quoted(e.text));
    }
};

}  // namespace

std::string debug_quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            case '\0': quoted += "\\0"; break;
            default: {
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20 || byte == 0x7f)
                    quoted += "\\u{" + hex_digits(byte) + "}";
                else
                    quoted += c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

// The hex form has no leading zeros, so a null pointer gives "0x0".
std::string debug_address(const void* address) { return "0x" + hex_digits(reinterpret_cast<std::uintptr_t>(address)); }

std::string debug_text(const SimConnectError& error) { return std::visit(ErrorText{}, error); }

// The request id, data size and kind pointer are left out of this text.
std::string debug_text(const DataObject& payload) {
    return record_form("DataObject", field("type_name", debug_quoted(payload.type_name)),
                       field("data_addr", debug_address(payload.data_addr)));
}

std::string debug_text(const UserCraftObject& payload) {
    return record_form("UserCraftObject", field("type_name", debug_quoted(payload.type_name)),
                       field("data_addr", debug_address(payload.data_addr)));
}

// The object id is left out; the request id is the one relative to the AI definition.
std::string debug_text(const AiCraftObject& payload) {
    return record_form("AiCraftObject", field("request_id", payload.request_id),
                       field("type_name", debug_quoted(payload.type_name)),
                       field("data_addr", debug_address(payload.data_addr)));
}

std::string debug_text(const SIMCONNECT_RECV& header) {
    return record_form("SIMCONNECT_RECV", field("dwSize", header.dwSize), field("dwVersion", header.dwVersion),
                       field("dwID", header.dwID));
}

// The header is copied into a local and its own record form is nested under "_base".
std::string debug_text(const SIMCONNECT_RECV_EXCEPTION& exception) {
    const SIMCONNECT_RECV base = exception.base;
    return record_form("SIMCONNECT_RECV_EXCEPTION", field("_base", debug_text(base)),
                       field("dwException", exception.dwException), field("dwSendID", exception.dwSendID),
                       field("dwIndex", exception.dwIndex));
}

}  // namespace flightwire_sdk::simconnect
