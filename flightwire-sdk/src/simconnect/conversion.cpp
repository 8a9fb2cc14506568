// The one record conversion behind every try_into_record.
#include <cstring>

#include "flightwire_sdk/simconnect/notification.hpp"
#include "tlvn_base/stdout_lines.hpp"

namespace flightwire_sdk::simconnect::detail {
namespace {

// A facility path passes when the type name occurs anywhere in it, an aircraft path only when it
// ends with the name. For example, path "a::b::Runway" with type name "b" passes the facility
// check but fails the aircraft check. An empty type name passes both.
bool kind_matches(const RecordKindInfo& info, std::string_view type_name) {
    if (info.form == CheckForm::Facility) return info.path.find(type_name) != std::string_view::npos;
    return info.path.ends_with(type_name);
}

void write_mismatch_line(std::string_view path, std::string_view type_name) {
    std::string line = "type_name: ";
    line.append(path).append(" does not match self.type_name: ").append(type_name).append("\n");
    tlvn_base::write_stdout_line(line);
}

}  // namespace

// The kind is checked before the size, so a short block of the wrong kind is reported as
// ObjectMismatch. Only facility mismatches print a line. On success exactly info.bytes bytes are
// copied, and any further bytes of the block are ignored.
Result<void> copy_record(const RecordKindInfo& info, std::string_view type_name, const std::byte* data_addr,
                         std::size_t data_size, void* out) {
    if (!kind_matches(info, type_name)) {
        if (info.form == CheckForm::Facility) write_mismatch_line(info.path, type_name);
        return SimConnectError{simconnect_error::ObjectMismatch{std::string(type_name), std::string(info.path)}};
    }
    // A block shorter than the record is never read past its end.
    if (data_addr == nullptr || data_size < info.bytes)
        return SimConnectError{simconnect_error::UnexpectedError{message_too_short}};
    std::memcpy(out, data_addr, info.bytes);
    return {};
}

}  // namespace flightwire_sdk::simconnect::detail
