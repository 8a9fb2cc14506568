// The process-wide hand-off state: the flags and shared values through which
// the connection tasks, the main task and the dedicated threads pass work and
// results to one another. Every consumer polls; the wake-ups below let a
// consumer re-test at once when the other side has changed something.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tlvn_link/state/wake_up.hpp"

namespace tlvn_link::state {

// One byte holding a boolean, clear at process start. Set and clear are
// atomic exchanges whose old value is never used; test is an atomic load.
class Flag {
public:
    void set() noexcept { (void)value_.exchange(1); }
    void clear() noexcept { (void)value_.exchange(0); }
    [[nodiscard]] bool test() const noexcept { return value_.load() != 0; }

private:
    std::atomic<std::uint8_t> value_{0};
};

inline Flag FACILITY_REQUEST_PENDING;
inline Flag FACILITY_REQUEST_IS_TRAFFIC;
// A full airport was asked for and not yet requested from the simulator.
inline Flag FULL_REQUEST_PENDING;
inline Flag TRAFFIC_REQUEST_IN_FLIGHT;
inline Flag AI_REQUEST_IS_PENDING;
inline Flag SIM_CONNECTED;
inline Flag SIM_QUIT;
inline Flag FACILITIES_DATA_READY;
inline Flag KEY_BINDINGS_RELOAD;
inline Flag COMMAND_IS_PENDING;
inline Flag COMMAND_IS_DONE;
inline Flag AIRPORT_EXPORT_ENABLED;
inline Flag TRAFFIC_EXPORT_ENABLED;
inline Flag THREADS_STARTED;
// The collector loop has returned (or never opened its connection): nothing
// takes an AI or facility request any more.
inline Flag COLLECTOR_ENDED;

// Every flag above, for whoever must treat them all alike (a flag added above
// belongs here too).
inline constexpr std::array<Flag*, 15> ALL_FLAGS{
    &FACILITY_REQUEST_PENDING,
    &FACILITY_REQUEST_IS_TRAFFIC,
    &FULL_REQUEST_PENDING,
    &TRAFFIC_REQUEST_IN_FLIGHT,
    &AI_REQUEST_IS_PENDING,
    &SIM_CONNECTED,
    &SIM_QUIT,
    &FACILITIES_DATA_READY,
    &KEY_BINDINGS_RELOAD,
    &COMMAND_IS_PENDING,
    &COMMAND_IS_DONE,
    &AIRPORT_EXPORT_ENABLED,
    &TRAFFIC_EXPORT_ENABLED,
    &THREADS_STARTED,
    &COLLECTOR_ENDED,
};

// Raised after a command is handed over and after it is marked done.
inline WakeUp COMMAND_WAKE_UP;
// Raised after a facility or AI request is handed over to the collector.
inline WakeUp COLLECTOR_WAKE_UP;
// Raised after the collector took the AI requests, and when it ended.
inline WakeUp AI_REQUEST_WAKE_UP;

// A value behind its own mutex. Callers copy, replace, add or take under the
// lock and keep no reference into the value after it is released.
template <class T>
class Shared {
public:
    explicit Shared(T initial) : value_(std::move(initial)) {}

    class Locked {
    public:
        explicit Locked(Shared& shared) : lock_(shared.mutex_), value_(&shared.value_) {}
        T& operator*() const noexcept { return *value_; }
        T* operator->() const noexcept { return value_; }

    private:
        std::unique_lock<std::mutex> lock_;
        T* value_;
    };

    [[nodiscard]] Locked lock() { return Locked(*this); }

private:
    std::mutex mutex_;
    T value_;
};

using SharedText = std::shared_ptr<Shared<std::string>>;
using SharedTextList = std::shared_ptr<Shared<std::vector<std::string>>>;
using SharedIdList = std::shared_ptr<Shared<std::vector<std::uint32_t>>>;

// Each accessor creates its value with the initial content on the first call
// from any thread and hands out the same block from then on.
SharedText REQUESTED_AIRPORT_ICAO();     // ""
SharedText FACILITIES_STATUS();          // "No Data"
SharedTextList TRAFFIC_AIRPORT_QUEUE();  // empty, room for 500
SharedIdList AI_REQUEST_SLOTS();         // empty, room for 250
SharedIdList AI_OBJECT_REQUESTS();       // empty
SharedText COMMAND_REQUEST();            // "{}"
SharedText COMMAND_RESPONSE();           // "{}"
SharedText OWNSELF_DATA();               // "No Data"

}  // namespace tlvn_link::state
