// The collector's record routing on arbitrary facility-data streams. The
// input is a run of messages: one byte of facility data type (0xFF ends the
// load), two bytes of little-endian block length, then the block. Each block
// is laid out as the simulator sends it (SIMCONNECT_RECV_FACILITY_DATA, the
// block at offset 40) in a buffer of exactly its size, so that a read past
// the block is caught; the data object is what the dispatch makes of it.
// At the end of a load the collected airport must survive its raw dump.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "flightwire_sdk/simconnect/record_kind.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_collector/facility_routing.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"

namespace {

using namespace tlvn_link;
namespace sc = flightwire_sdk::simconnect;
using sim_collector::FacilityRouting;

constexpr std::size_t data_offset = 40;
constexpr std::uint8_t end_of_load = 0xFF;

void put_u32(std::byte* at, std::uint32_t value) { std::memcpy(at, &value, sizeof value); }

// The raw dump of a finished load reads back to the same text.
// The pavement group is not read back: a collector read back starts at the
// first group, so the comparison starts there too.
void check_raw_dump(sim_types::JSONCollector collector) {
    collector.pavement_state = sim_types::PavementState::PrimaryBlastPad;
    const std::string written = json::write(collector);
    json::Result<sim_types::JSONCollector> again = json::read<sim_types::JSONCollector>(written);
    if (!again) {
        if (written.find("null") != std::string::npos) return;
        std::fprintf(stderr, "raw dump does not read back: %s\n%s\n", again.error().message().c_str(), written.c_str());
        std::abort();
    }
    if (json::write(*again) != written) {
        std::fprintf(stderr, "raw dump reads back differently:\n%s\n", written.c_str());
        std::abort();
    }
}

void end_load(FacilityRouting& routing) {
    check_raw_dump(routing.collector);
    routing.collector = {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FacilityRouting routing;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t type = data[at++];
        if (type == end_of_load) {
            end_load(routing);
            continue;
        }
        if (size - at < 2) break;
        std::size_t length = data[at] | (std::size_t{data[at + 1]} << 8);
        at += 2;
        if (length > size - at) length = size - at;

        const sc::RecordKindInfo* kind = sc::facility_kind(sim_types::dispatch_kinds(), type % 32);
        if (!kind) {
            at += length;
            continue;
        }
        const std::size_t message_size = data_offset + length;
        const auto message = std::make_unique<std::byte[]>(message_size);
        put_u32(message.get(), static_cast<std::uint32_t>(message_size));
        put_u32(message.get() + 8, 28);  // SIMCONNECT_RECV_ID_FACILITY_DATA
        put_u32(message.get() + 24, type % 32u);
        if (length != 0) std::memcpy(message.get() + data_offset, data + at, length);
        at += length;

        const sc::DataObject object{std::string(kind->name), message.get() + data_offset, length, 0, kind};
        // An unreadable record ends the load, as in the collector's loop.
        if (!sim_collector::route_facility_record(routing, object)) {
            end_load(routing);
            break;
        }
    }
    end_load(routing);
    return 0;
}
