// Clients that do not stay for the whole run: short visits that join and
// leave while the load goes on, and one client that stops reading.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "options.hpp"
#include "run_state.hpp"

namespace tlvn_load {

// Visits until `until` is set or the run stops; returns the number of visits.
// Each visit sends a few commands and then reads every reply, leaves with
// replies in flight, or drops the connection without a close.
[[nodiscard]] std::uint64_t run_visits(std::uint16_t port, unsigned thread_index, const Options& options,
                                       const std::atomic<bool>& until, RunState& run);

// Connects, sends its "ping"s and never reads again while it lives.
class StalledClient {
public:
    StalledClient(std::uint16_t port, unsigned commands, RunState& run);
    ~StalledClient();
    StalledClient(const StalledClient&) = delete;
    StalledClient& operator=(const StalledClient&) = delete;

private:
    std::unique_ptr<tlvn_harness::BasicWsClient> client_;
};

}  // namespace tlvn_load
