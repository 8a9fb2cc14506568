// How long the collector waits for an answer from the simulator, and the
// clock it measures that by.
#pragma once

#include <chrono>
#include <functional>

namespace tlvn_link::sim_collector {

using CollectorClock = std::function<std::chrono::steady_clock::time_point()>;

// A request the simulator has not answered within this bound will not be
// answered (it refused the object with an exception, which names no
// request): its slot is given back.
inline constexpr std::chrono::seconds AI_REQUEST_TIMEOUT{5};

// A facility load that has heard nothing (no record, no end) for this long
// since its request or its last record will not be finished: it is given up.
// A large airport's records come far closer together than this.
inline constexpr std::chrono::seconds FACILITY_LOAD_TIMEOUT{10};

}  // namespace tlvn_link::sim_collector
