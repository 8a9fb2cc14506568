// The framing spoken between the stand-in SimConnect client library and the
// simulator stand-in. One request frame per SimConnect call, one reply frame
// per request. Shared by both ends so that they cannot drift apart.
//
// Frame:    u32 payload length (little-endian), then the payload.
// Request:  u8 function code, then the call's arguments as tagged values.
// Reply:    i32 HRESULT, then tagged values (GetNextDispatch: one Bytes value
//           holding the whole message when the HRESULT is 0).
//
// GetNextDispatchBatch takes no arguments and answers HRESULT 0 with one value
// per dispatch, in queue order: Bytes for a message handed out, I32 for a
// failed dispatch, which is always the last. It stops before a message that
// would take it past dispatch_batch_bytes (the first always goes) and when
// the queue runs dry; an empty queue at the start gives the I32 failure
// alone. The stand-in logs and counts every value as one GetNextDispatch call.
//
// Arguments per call, in order (handles, windows and events are not sent):
//   Open                      Text|Null name, U32 user event, U32 config index
//   Close, GetNextDispatch,   none
//   GetNextDispatchBatch
//   AddToDataDefinition       U32 define, Text|Null datum, Text|Null units,
//                             U32 data type, F32 epsilon, U32 datum id
//   RequestDataOnSimObject    U32 request, U32 define, U32 object, U32 period,
//                             U32 flags, U32 origin, U32 interval, U32 limit
//   SetDataOnSimObject        U32 define, U32 object, U32 flags,
//                             U32 array count, U32 unit size, Bytes data
//   TransmitClientEvent       U32 object, U32 event, U32 data, U32 group,
//                             U32 flags
//   MapClientEventToSimEvent  U32 event, Text|Null name
//   AddToFacilityDefinition   U32 define, Text|Null field
//   RequestFacilityData       U32 define, U32 request, Text|Null icao,
//                             Text|Null region
//   AICreateNonATCAircraft    Text|Null title, Text|Null tail,
//                             Bytes init position (56), U32 request
//   AICreateParkedATCAircraft Text|Null title, Text|Null tail,
//                             Text|Null airport, U32 request
//   AICreateSimulatedObject   Text|Null title, Bytes init position (56),
//                             U32 request
//   AIReleaseControl          U32 object, U32 request
//   AIRemoveObject            U32 object, U32 request
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace simconnect_standin::protocol {

inline constexpr std::uint16_t default_port = 7421;
inline constexpr const char* address_variable = "SIMCONNECT_STANDIN";
// A frame longer than this is a broken peer, not a message.
inline constexpr std::uint32_t max_frame_size = 64u * 1024u * 1024u;
// Message bytes per dispatch batch: few round trips for a large airport,
// little memory held on the client side.
inline constexpr std::uint32_t dispatch_batch_bytes = 1024u * 1024u;

enum class Function : std::uint8_t {
    Open = 1,
    Close,
    GetNextDispatch,
    AddToDataDefinition,
    RequestDataOnSimObject,
    SetDataOnSimObject,
    TransmitClientEvent,
    MapClientEventToSimEvent,
    AddToFacilityDefinition,
    RequestFacilityData,
    AICreateNonATCAircraft,
    AICreateParkedATCAircraft,
    AICreateSimulatedObject,
    AIReleaseControl,
    AIRemoveObject,
    GetNextDispatchBatch,
};

struct FunctionName {
    Function function;
    const char* name;
};

inline constexpr FunctionName function_names[] = {
    {Function::Open, "SimConnect_Open"},
    {Function::Close, "SimConnect_Close"},
    {Function::GetNextDispatch, "SimConnect_GetNextDispatch"},
    {Function::AddToDataDefinition, "SimConnect_AddToDataDefinition"},
    {Function::RequestDataOnSimObject, "SimConnect_RequestDataOnSimObject"},
    {Function::SetDataOnSimObject, "SimConnect_SetDataOnSimObject"},
    {Function::TransmitClientEvent, "SimConnect_TransmitClientEvent"},
    {Function::MapClientEventToSimEvent, "SimConnect_MapClientEventToSimEvent"},
    {Function::AddToFacilityDefinition, "SimConnect_AddToFacilityDefinition"},
    {Function::RequestFacilityData, "SimConnect_RequestFacilityData"},
    {Function::AICreateNonATCAircraft, "SimConnect_AICreateNonATCAircraft"},
    {Function::AICreateParkedATCAircraft, "SimConnect_AICreateParkedATCAircraft"},
    {Function::AICreateSimulatedObject, "SimConnect_AICreateSimulatedObject"},
    {Function::AIReleaseControl, "SimConnect_AIReleaseControl"},
    {Function::AIRemoveObject, "SimConnect_AIRemoveObject"},
    // Logged as the dispatches it stands for.
    {Function::GetNextDispatchBatch, "SimConnect_GetNextDispatch"},
};

inline const char* function_name(Function f) {
    for (const auto& entry : function_names)
        if (entry.function == f) return entry.name;
    return "unknown";
}

inline std::optional<Function> function_from_code(std::uint8_t code) {
    for (const auto& entry : function_names)
        if (static_cast<std::uint8_t>(entry.function) == code) return entry.function;
    return std::nullopt;
}

// A text argument passed as a null pointer.
struct NullText {
    bool operator==(const NullText&) const = default;
};
using Bytes = std::vector<std::uint8_t>;
// One argument of a call, with the width and signedness it was passed with.
using Value = std::variant<NullText, std::uint32_t, std::int32_t, float, double, std::string, Bytes>;

enum class Tag : std::uint8_t { Null = 0, U32, I32, F32, F64, Text, Bytes };

class Writer {
public:
    void u8(std::uint8_t v) { out_.push_back(v); }
    void raw32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void raw64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void blob(const void* data, std::size_t size) {
        raw32(static_cast<std::uint32_t>(size));
        const auto* p = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }
    void value(const Value& v) {
        std::visit([this](const auto& x) { put(x); }, v);
    }
    // A C text argument: a null pointer stays distinguishable from "".
    void text(const char* s) {
        if (s == nullptr) {
            put(NullText{});
        } else {
            u8(static_cast<std::uint8_t>(Tag::Text));
            blob(s, std::strlen(s));
        }
    }
    // A Bytes value straight from the caller's memory.
    void data(const void* p, std::size_t size) {
        u8(static_cast<std::uint8_t>(Tag::Bytes));
        blob(p, size);
    }
    const Bytes& bytes() const { return out_; }
    Bytes take() { return std::move(out_); }

private:
    void put(NullText) { u8(static_cast<std::uint8_t>(Tag::Null)); }
    void put(std::uint32_t v) {
        u8(static_cast<std::uint8_t>(Tag::U32));
        raw32(v);
    }
    void put(std::int32_t v) {
        u8(static_cast<std::uint8_t>(Tag::I32));
        raw32(static_cast<std::uint32_t>(v));
    }
    void put(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u8(static_cast<std::uint8_t>(Tag::F32));
        raw32(bits);
    }
    void put(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        u8(static_cast<std::uint8_t>(Tag::F64));
        raw64(bits);
    }
    void put(const std::string& s) {
        u8(static_cast<std::uint8_t>(Tag::Text));
        blob(s.data(), s.size());
    }
    void put(const Bytes& b) { data(b.data(), b.size()); }

    Bytes out_;
};

// Reads what Writer wrote; every read is bounds-checked and a malformed
// payload reads as std::nullopt rather than past the end.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit Reader(const Bytes& b) : Reader(b.data(), b.size()) {}

    bool at_end() const { return pos_ == size_; }

    std::optional<std::uint8_t> u8() {
        if (size_ - pos_ < 1) return std::nullopt;
        return data_[pos_++];
    }
    std::optional<std::uint32_t> raw32() {
        if (size_ - pos_ < 4) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return v;
    }
    std::optional<std::uint64_t> raw64() {
        if (size_ - pos_ < 8) return std::nullopt;
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 8;
        return v;
    }
    std::optional<Value> value() {
        auto tag = u8();
        if (!tag) return std::nullopt;
        switch (static_cast<Tag>(*tag)) {
            case Tag::Null: return Value{NullText{}};
            case Tag::U32: {
                auto v = raw32();
                if (!v) return std::nullopt;
                return Value{*v};
            }
            case Tag::I32: {
                auto v = raw32();
                if (!v) return std::nullopt;
                return Value{static_cast<std::int32_t>(*v)};
            }
            case Tag::F32: {
                auto v = raw32();
                if (!v) return std::nullopt;
                float f;
                std::memcpy(&f, &*v, 4);
                return Value{f};
            }
            case Tag::F64: {
                auto v = raw64();
                if (!v) return std::nullopt;
                double d;
                std::memcpy(&d, &*v, 8);
                return Value{d};
            }
            case Tag::Text: {
                auto b = blob();
                if (!b) return std::nullopt;
                return Value{std::string(b->begin(), b->end())};
            }
            case Tag::Bytes: {
                auto b = blob();
                if (!b) return std::nullopt;
                return Value{std::move(*b)};
            }
        }
        return std::nullopt;
    }
    std::optional<std::vector<Value>> values() {
        std::vector<Value> out;
        while (!at_end()) {
            auto v = value();
            if (!v) return std::nullopt;
            out.push_back(std::move(*v));
        }
        return out;
    }

private:
    std::optional<Bytes> blob() {
        auto n = raw32();
        if (!n || size_ - pos_ < *n) return std::nullopt;
        Bytes b(data_ + pos_, data_ + pos_ + *n);
        pos_ += *n;
        return b;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Splits "host:port"; the default address when the text is empty or absent.
struct Address {
    std::string host = "127.0.0.1";
    std::uint16_t port = default_port;
};

inline std::optional<Address> parse_address(std::string_view text) {
    Address a;
    if (text.empty()) return a;
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    unsigned long port = 0;
    for (char c : text.substr(colon + 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        port = port * 10 + static_cast<unsigned long>(c - '0');
        if (port > 65535) return std::nullopt;
    }
    if (port == 0) return std::nullopt;
    a.host = std::string(text.substr(0, colon));
    a.port = static_cast<std::uint16_t>(port);
    return a;
}

}  // namespace simconnect_standin::protocol
