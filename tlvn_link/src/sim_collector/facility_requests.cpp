/*
 * Issues facility loads for the collector and sees each one through to its end.
 * facility_request_step takes one airport code per pass, either the newest queued traffic airport
 * or the requested full airport. issue then adds the matching definition once and requests the
 * data, keeping the load in the in-flight deque under its own request id. Records reach their load
 * by request id through route_load_record. end_facility_load removes the load, runs the airport or
 * traffic writer and announces the outcome in FACILITIES_STATUS, while give_up_silent_loads drops
 * loads that have stayed silent too long. A traffic code is taken only while
 * TRAFFIC_REQUEST_IN_FLIGHT is clear, so traffic loads go out one at a time.
 */
#include "facility_requests.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flightwire_sdk/simconnect/debug_text.hpp"
#include "sim_collector_log.hpp"
#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/airport_output/airport_writer_ai.hpp"
#include "tlvn_link/logging/excerpt.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/sim_collector/facility_definitions.hpp"
#include "tlvn_link/sim_collector/time_bounds.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::sim_collector {
namespace {

// next_facility_request_id returns 0 instead of this value, so request ids run from 0 to
// 4294967294.
constexpr std::uint32_t request_id_wrap = 4294967295u;

// A zero character cannot travel as a C text: the simulator would be asked
// for a different code, so the request is dropped instead.
bool sendable(std::string_view icao) {
    // For example, a code holding a zero byte at index 2 is refused here, and the caller then
    // announces facilities_failed.
    if (icao.find('\0') == std::string_view::npos) return true;
    TLVN_WARN(log_target, "Facility request dropped, the ICAO code holds a zero character: {}",
              logging::excerpt(sc::debug_quoted(icao)));
    return false;
}

// What each kind of load is requested with.
struct LoadKind {
    std::uint32_t define_id;
    // Points at the FacilityDefinitionFlags member that records whether this kind's definition was
    // added.
    bool FacilityDefinitionFlags::*added;
    sc::Result<void> (*add)(sc::SimConnect&);
};
constexpr LoadKind full_kind{AIRPORT_FACILITY_DEFINITION_ID, &FacilityDefinitionFlags::airport_definition_added,
                             add_airport_facility_definition};
constexpr LoadKind traffic_kind{TRAFFIC_FACILITY_DEFINITION_ID, &FacilityDefinitionFlags::traffic_definition_added,
                                add_traffic_facility_definition};

// Adds the kind's definition once per connection, then sends the request and
// keeps the load in flight.
sc::Result<void> issue(sc::SimConnect& simconnect, FacilityRequests& requests, std::uint32_t& request_id,
                       FacilityLoad load, std::chrono::steady_clock::time_point now) {
    // The load's own traffic flag picks the definition, so each kind keeps its own define id and
    // its own added flag.
    const LoadKind& kind = load.traffic ? traffic_kind : full_kind;
    bool& added = requests.definitions.*kind.added;
    if (!added) {
        auto defined = kind.add(simconnect);
        if (!defined) return defined;
        // Set only after the add succeeded, so a failed add is tried again on the next issue.
        added = true;
    }
    // The request goes out with the current id. Only after it succeeds is the id stored in the
    // load and advanced, so a failed request leaves request_id unchanged and keeps no load in
    // flight.
    auto requested = simconnect.request_facility_data(kind.define_id, request_id, load.icao);
    if (!requested) return requested;
    load.request_id = request_id;
    load.heard = now;
    // For example, with request_id 7 the load keeps 7 and request_id becomes 8.
    request_id = next_facility_request_id(request_id);
    if (load.traffic) state::TRAFFIC_REQUEST_IN_FLIGHT.set();
    requests.in_flight.push_back(std::move(load));
    return {};
}

// The text is replaced before the flag is set, so a client that sees the
// flag reads the new text.
void announce(std::string_view status_text) {
    // The status lock is held across both the write and the flag, so the text and the flag are set
    // together.
    auto status_handle = state::FACILITIES_STATUS();
    auto status = status_handle->lock();
    *status = status_text;
    state::FACILITIES_DATA_READY.set();
}

std::deque<FacilityLoad>::iterator find_load(std::deque<FacilityLoad>& in_flight, std::uint32_t request_id) {
    // Returns the first load carrying that id, or end() when none does.
    return std::find_if(in_flight.begin(), in_flight.end(),
                        [request_id](const FacilityLoad& load) { return load.request_id == request_id; });
}

// The traffic load in flight has left: the next queued code may go out.
void traffic_load_over() {
    // After the flag is cleared, FACILITY_REQUEST_PENDING is raised whenever codes are still
    // queued, so the next step issues the next traffic code.
    state::TRAFFIC_REQUEST_IN_FLIGHT.clear();
    auto queue_handle = state::TRAFFIC_AIRPORT_QUEUE();
    if (!queue_handle->lock()->empty()) state::FACILITY_REQUEST_PENDING.set();
}

bool traffic_waiting(const std::vector<std::string>& queue) {
    // Traffic waits only when codes are queued and no traffic load is in flight.
    return !queue.empty() && !state::TRAFFIC_REQUEST_IN_FLIGHT.test();
}

// The load that goes out on this pass, or nothing when it was refused.
std::optional<FacilityLoad> take_next_load(std::vector<std::string>& queue) {
    FacilityLoad load;
    // Traffic comes before a pending full request. The newest code, at the back of the queue, goes
    // first.
    if (traffic_waiting(queue)) {
        load.traffic = true;
        load.icao = std::move(queue.back());
        queue.pop_back();
    } else {
        auto icao_handle = state::REQUESTED_AIRPORT_ICAO();
        auto icao = icao_handle->lock();
        // The full request counts as consumed here, before sendable is checked, so a refused code
        // is not tried again.
        state::FULL_REQUEST_PENDING.clear();
        load.icao = *icao;
    }
    // A refused traffic code has already left the queue as well; the caller announces the failure.
    if (!sendable(load.icao)) return std::nullopt;
    return load;
}

}  // namespace

AirportWriters default_airport_writers() {
    return {airport_output::airport_writer::generate_airport_file,
            airport_output::airport_writer_ai::generate_traffic_airport_file};
}

// For example, 4294967294 + 1 equals the wrap value and so gives 0.
std::uint32_t next_facility_request_id(std::uint32_t id) noexcept {
    const std::uint32_t next = id + 1;
    return next == request_id_wrap ? 0 : next;
}

sc::Result<void> facility_request_step(sc::SimConnect& simconnect, FacilityRequests& requests,
                                       std::uint32_t& request_id, std::chrono::steady_clock::time_point now) {
    // With nothing pending, the step returns success and touches no state.
    if (!state::FACILITY_REQUEST_PENDING.test()) return {};
    bool refused = false;
    sc::Result<void> issued;
    {
        auto queue_handle = state::TRAFFIC_AIRPORT_QUEUE();
        auto queue = queue_handle->lock();
        // At most one load is taken per call, even when both kinds are waiting.
        if (traffic_waiting(*queue) || state::FULL_REQUEST_PENDING.test()) {
            auto load = take_next_load(*queue);
            if (load)
                issued = issue(simconnect, requests, request_id, std::move(*load), now);
            else
                refused = true;
        }
        // Cleared before the look at what still waits: a full request
        // handed over meanwhile sets it again and is not lost.
        state::FACILITY_REQUEST_PENDING.clear();
        if (traffic_waiting(*queue) || state::FULL_REQUEST_PENDING.test()) state::FACILITY_REQUEST_PENDING.set();
    }
    // Announced after the queue lock is released, so this step never holds the queue lock and the
    // status lock together.
    if (refused) announce(facilities_failed);
    return issued;
}

bool route_load_record(FacilityRequests& requests, const sc::DataObject& object,
                       std::chrono::steady_clock::time_point now) {
    const auto load = find_load(requests.in_flight, object.request_id);
    // A record for an unknown request id counts as success, so the loop goes on.
    if (load == requests.in_flight.end()) return true;
    // heard is refreshed before routing, even when the record then fails to read.
    load->heard = now;
    return route_facility_record(load->routing, object);
}

void end_facility_load(FacilityRequests& requests, std::uint32_t request_id, const AirportWriters& writers) {
    auto& in_flight = requests.in_flight;
    const auto ended = find_load(in_flight, request_id);
    if (ended == in_flight.end()) {
        TLVN_WARN(log_target, "Facility data end for request id {} matches no load in flight; dropped", request_id);
        return;
    }
    // Moved out before the erase, because erase invalidates the iterator.
    FacilityLoad load = std::move(*ended);
    in_flight.erase(ended);
    bool written = false;
    if (load.traffic) {
        // The traffic load's collected airport is converted to the traffic form before writing,
        // and its end lets the next queued code out.
        const auto traffic = sim_types::JSONCollectorAI::from_collector(std::move(load.routing.collector));
        written = writers.traffic(traffic);
        traffic_load_over();
    } else {
        written = writers.airport(load.routing.collector);
    }
    announce(written ? facilities_ready : facilities_failed);
}

void give_up_silent_loads(FacilityRequests& requests, std::chrono::steady_clock::time_point now) {
    auto& in_flight = requests.in_flight;
    // erase returns the following element, so the iterator advances only for kept loads.
    for (auto load = in_flight.begin(); load != in_flight.end();) {
        // When now equals heard plus the timeout, the difference is not less than it, so the load
        // is given up.
        if (now - load->heard < FACILITY_LOAD_TIMEOUT) {
            ++load;
            continue;
        }
        TLVN_WARN(log_target, "Facility load of {} for request id {} heard nothing for {} s; given up",
                  logging::excerpt(load->icao), load->request_id, FACILITY_LOAD_TIMEOUT.count());
        const bool traffic = load->traffic;
        load = in_flight.erase(load);
        if (traffic) traffic_load_over();
        // Each load that is given up gets its own facilities_failed announcement.
        announce(facilities_failed);
    }
}

}  // namespace tlvn_link::sim_collector
