// The collector loop with what a test needs to run it in-process: the client
// name, the idle wait and the airport writers can be replaced.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ai_requests.hpp"
#include "facility_requests.hpp"
#include "tlvn_link/broadcast/broadcast_sink.hpp"

namespace tlvn_link::sim_collector {

inline constexpr const char* client_name = "Talverin";

struct CollectorHooks {
    std::string name = client_name;
    // Runs when a pass brought no notification; false ends the loop.
    std::function<bool()> idle = sleep_when_idle;
    AirportWriters writers = default_airport_writers();
    // Ages the AI requests and the facility loads.
    CollectorClock clock = std::chrono::steady_clock::now;

    // Up to 500 ms, less when a facility or AI request is handed over
    // meanwhile; always goes on.
    static bool sleep_when_idle();
};

// Returns when the connection cannot be opened, when a received record cannot
// be read, when the link to the simulator breaks, or when hooks.idle says so.
void run_sim_collector(std::uint32_t& request_id, const std::shared_ptr<broadcast::BroadcastSink>& clients,
                       const CollectorHooks& hooks = {});

}  // namespace tlvn_link::sim_collector
