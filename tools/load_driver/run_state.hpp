// What every client thread of a run shares: the progress the watchdog
// watches, the failures found, and the signal to stop early.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "harness/ws_client.hpp"

namespace tlvn_load {

class RunState {
public:
    // Records a failure and stops the run; the first few are kept as texts.
    void fail(std::string what);
    [[nodiscard]] std::vector<std::string> failures() const;
    [[nodiscard]] std::size_t failure_count() const;

    void stop() { stop_ = true; }
    [[nodiscard]] bool stopping() const { return stop_; }

    void progressed() { progress_.fetch_add(1, std::memory_order_relaxed); }
    [[nodiscard]] std::uint64_t progress() const { return progress_.load(std::memory_order_relaxed); }

    // Answers "{}" seen over the whole run; the program gives it once.
    void saw_first_json_answer() { ++first_json_answers_; }
    [[nodiscard]] unsigned first_json_answers() const { return first_json_answers_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> failures_;
    std::size_t failure_count_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> progress_{0};
    std::atomic<unsigned> first_json_answers_{0};
};

// The next message within the limit, waking every second to see whether the
// run stops; nothing on timeout, on a stop or when the connection ended.
[[nodiscard]] std::optional<tlvn_harness::Message> receive_within(tlvn_harness::BasicWsClient& client,
                                                                  const RunState& run, std::chrono::seconds limit);

}  // namespace tlvn_load
