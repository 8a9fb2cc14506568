#include "manager/facility_requests.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "fatal/fail.hpp"
#include "flightwire_sdk/simconnect/debug_text.hpp"
#include "manager/facility_definitions.hpp"
#include "manager/sim_collector_log.hpp"
#include "sim_types/airport_collector.hpp"
#include "sim_types/airport_collector_ai.hpp"
#include "state/hand_off.hpp"
#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::manager::sim_collector {
namespace {

constexpr std::uint32_t request_id_wrap = 4294967295u;

// A zero character cannot travel as a C text: the simulator would be asked
// for a different code, so the request is dropped instead.
bool sendable(std::string_view icao) {
    if (icao.find('\0') == std::string_view::npos) return true;
    TLVN_WARN(log_target, "Facility request dropped, the ICAO code holds a zero character: {}",
              sc::debug_quoted(icao));
    return false;
}

void request(sc::SimConnect& simconnect, std::uint32_t define_id, std::uint32_t& request_id, std::string_view icao) {
    auto requested = simconnect.request_facility_data(define_id, request_id, icao);
    if (!requested) fatal::fail(sc::debug_text(requested.error()));
    request_id = next_facility_request_id(request_id);
}

void add_once(bool& added, sc::Result<void> (*add)(sc::SimConnect&), sc::SimConnect& simconnect) {
    if (added) return;
    (void)add(simconnect);
    added = true;
}

}  // namespace

AirportWriters default_airport_writers() {
    return {sim_types::airport_collector::generate_airport_file,
            sim_types::airport_collector_ai::generate_traffic_airport_file};
}

std::uint32_t next_facility_request_id(std::uint32_t id) noexcept {
    const std::uint32_t next = id + 1;
    return next == request_id_wrap ? 0 : next;
}

void facility_request_step(sc::SimConnect& simconnect, FacilityDefinitionFlags& flags, std::uint32_t& request_id) {
    if (!state::FACILITY_REQUEST_PENDING.test()) return;
    auto queue_handle = state::TRAFFIC_AIRPORT_QUEUE();
    auto queue = queue_handle->lock();
    bool more_queued = false;
    if (queue->empty() || state::TRAFFIC_REQUEST_IN_FLIGHT.test()) {
        auto icao_handle = state::REQUESTED_AIRPORT_ICAO();
        auto icao = icao_handle->lock();
        const std::string code = *icao;
        if (sendable(code)) {
            add_once(flags.airport_definition_added, add_airport_facility_definition, simconnect);
            request(simconnect, AIRPORT_FACILITY_DEFINITION_ID, request_id, code);
        }
    } else {
        const std::string code = std::move(queue->back());
        queue->pop_back();
        if (sendable(code)) {
            add_once(flags.traffic_definition_added, add_traffic_facility_definition, simconnect);
            request(simconnect, TRAFFIC_FACILITY_DEFINITION_ID, request_id, code);
            state::TRAFFIC_REQUEST_IN_FLIGHT.set();
        } else {
            // Nothing is in flight, so the next queued code goes out next pass.
            more_queued = !queue->empty();
        }
    }
    if (!more_queued) state::FACILITY_REQUEST_PENDING.clear();
}

void end_facility_load(FacilityRouting& routing, const AirportWriters& writers) {
    if (state::FACILITY_REQUEST_IS_TRAFFIC.test()) {
        const auto traffic = sim_types::JSONCollectorAI::from_collector(std::move(routing.collector));
        writers.traffic(traffic);
        state::TRAFFIC_REQUEST_IN_FLIGHT.clear();
        auto queue_handle = state::TRAFFIC_AIRPORT_QUEUE();
        if (!queue_handle->lock()->empty()) state::FACILITY_REQUEST_PENDING.set();
    } else {
        writers.airport(routing.collector);
    }
    auto status_handle = state::FACILITIES_STATUS();
    auto status = status_handle->lock();
    *status = "FacilitiesDataReady";
    state::FACILITIES_DATA_READY.set();
    routing.collector = sim_types::JSONCollector{};
}

}  // namespace tlvn_link::manager::sim_collector
