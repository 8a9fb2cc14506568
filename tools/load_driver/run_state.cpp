/*
 * Implements RunState's mutex-guarded failure record and the receive loop that lets a blocked
 * client notice a stop.
 */
#include "run_state.hpp"

namespace tlvn_load {
namespace {
// Stored texts stop at 20, so a run where many clients fail keeps a bounded list while
// failure_count_ still counts each one.
constexpr std::size_t kept_failures = 20;
}

void RunState::fail(std::string what) {
    {
        const std::lock_guard lock(mutex_);
        if (failures_.size() < kept_failures) failures_.push_back(std::move(what));
        ++failure_count_;
    }
    // Stop is set after the lock is released; the flag is atomic, so clients polling stopping()
    // see it without the mutex.
    stop();
}

std::vector<std::string> RunState::failures() const {
    const std::lock_guard lock(mutex_);
    return failures_;
}

std::size_t RunState::failure_count() const {
    const std::lock_guard lock(mutex_);
    return failure_count_;
}

std::optional<tlvn_harness::Message> receive_within(tlvn_harness::BasicWsClient& client, const RunState& run,
                                                    std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!run.stopping() && std::chrono::steady_clock::now() < deadline) {
        // Each receive waits at most one second, so a stop is seen within about a second; a 30 s
        // limit means up to 30 such waits.
        if (auto message = client.receive(std::chrono::seconds(1))) return message;
        if (client.ended()) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tlvn_load
