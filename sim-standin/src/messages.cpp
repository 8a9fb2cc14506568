#include "messages.hpp"

#include <cstring>
#include <initializer_list>

#include "SimConnect.h"
#include "sim_standin/wire_writer.hpp"

namespace sim_standin {

namespace {

// Header and the given fields, then the tail; dwSize covers all of it.
MessageBytes record(std::uint32_t id, std::initializer_list<std::uint32_t> fields, const std::uint8_t* tail = nullptr,
                    std::size_t tail_size = 0) {
    // The payload size passed ahead is 4 bytes per field plus the tail; an exception record, for
    // example, has three fields and no tail, which gives 12 bytes.
    MessageBytes out = wire::begin_record(id, 4 * fields.size() + tail_size);
    for (auto f : fields) wire::put_u32(out, f);
    if (tail_size > 0) out.insert(out.end(), tail, tail + tail_size);
    return wire::end_record(std::move(out));
}

}  // namespace

MessageBytes open_message() {
    static constexpr char application[] = "Stand-in Simulator";
    MessageBytes tail;
    // The name is padded to the full width of the struct's name field, so the version fields that
    // follow land at their struct offsets.
    wire::put_text(tail, application, sizeof(SIMCONNECT_RECV_OPEN::szApplicationName));
    // Application version and build, SimConnect version and build, two reserved.
    for (std::uint32_t v : {1u, 0u, 0u, 0u, 11u, 0u, 0u, 0u, 0u, 0u}) wire::put_u32(tail, v);
    return record(SIMCONNECT_RECV_ID_OPEN, {}, tail.data(), tail.size());
}
MessageBytes quit_message() { return record(SIMCONNECT_RECV_ID_QUIT, {}); }

MessageBytes exception_message(std::uint32_t code, std::uint32_t send_id, std::uint32_t index) {
    return record(SIMCONNECT_RECV_ID_EXCEPTION, {code, send_id, index});
}

MessageBytes assigned_object_id_message(std::uint32_t request_id, std::uint32_t object_id) {
    return record(SIMCONNECT_RECV_ID_ASSIGNED_OBJECT_ID, {request_id, object_id});
}

MessageBytes object_data_message(const ObjectDataHeader& h, const std::vector<std::uint8_t>& data) {
    // Flags 0, entry 1 of 1.
    return record(SIMCONNECT_RECV_ID_SIMOBJECT_DATA,
                  {h.request_id, h.object_id, h.define_id, 0u, 1u, 1u, h.define_count}, data.data(), data.size());
}

}  // namespace sim_standin
