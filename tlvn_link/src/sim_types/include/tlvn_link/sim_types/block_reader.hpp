#pragma once
// The one path from a received data block (or the user's aircraft object) to
// a record: the binding checks the kind and copies the bytes, the record's
// from_wire does the rest.

#include "flightwire_sdk/simconnect/notification.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"

namespace tlvn_link::sim_types {

namespace sc = flightwire_sdk::simconnect;

template <class Record, sc::WireRecord Wire, class Object>
[[nodiscard]] sc::Result<Record> read_block(const Object& object) {
    auto wire = object.template try_into_record<Wire>();
    if (!wire) return wire.error();
    return Record::from_wire(*wire);
}

}  // namespace tlvn_link::sim_types
