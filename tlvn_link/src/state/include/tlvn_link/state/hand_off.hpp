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
#include <optional>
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

// Every flag, once: the flags below and ALL_FLAGS both come from this list.
#define TLVN_HAND_OFF_FLAGS(X)                                                   \
    X(FACILITY_REQUEST_PENDING)                                                  \
    X(FACILITY_REQUEST_IS_TRAFFIC)                                               \
    /* A full airport was asked for and not yet requested from the simulator. */ \
    X(FULL_REQUEST_PENDING)                                                      \
    X(TRAFFIC_REQUEST_IN_FLIGHT)                                                 \
    X(AI_REQUEST_IS_PENDING)                                                     \
    X(SIM_CONNECTED)                                                             \
    X(SIM_QUIT)                                                                  \
    X(FACILITIES_DATA_READY)                                                     \
    X(KEY_BINDINGS_RELOAD)                                                       \
    X(COMMAND_IS_PENDING)                                                        \
    X(COMMAND_IS_DONE)                                                           \
    X(AIRPORT_EXPORT_ENABLED)                                                    \
    X(TRAFFIC_EXPORT_ENABLED)                                                    \
    X(THREADS_STARTED)                                                           \
    /* The collector loop has returned (or never opened its connection): */      \
    /* nothing takes an AI or facility request any more. */                      \
    X(COLLECTOR_ENDED)

#define TLVN_HAND_OFF_FLAG(name) inline Flag name;
TLVN_HAND_OFF_FLAGS(TLVN_HAND_OFF_FLAG)
#undef TLVN_HAND_OFF_FLAG

// Every flag above, for whoever must treat them all alike.
#define TLVN_HAND_OFF_FLAG_ADDRESS(name) &name,
inline constexpr auto ALL_FLAGS = std::to_array<Flag*>({TLVN_HAND_OFF_FLAGS(TLVN_HAND_OFF_FLAG_ADDRESS)});
#undef TLVN_HAND_OFF_FLAG_ADDRESS
#undef TLVN_HAND_OFF_FLAGS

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
// An AI request slot holds the object whose data was asked for; a free one
// holds none, so that object 0 (the user's aircraft) can hold a slot too.
using AiRequestSlot = std::optional<std::uint32_t>;
using SharedSlotList = std::shared_ptr<Shared<std::vector<AiRequestSlot>>>;

// Each accessor creates its value on the first call from any thread, with
// the content its initial_… function in hand_off.cpp gives, and hands out the
// same block from then on.
SharedText REQUESTED_AIRPORT_ICAO();
SharedText FACILITIES_STATUS();
SharedTextList TRAFFIC_AIRPORT_QUEUE();
SharedSlotList AI_REQUEST_SLOTS();
SharedIdList AI_OBJECT_REQUESTS();
SharedText COMMAND_REQUEST();
SharedText COMMAND_RESPONSE();
SharedText OWNSELF_DATA();

}  // namespace tlvn_link::state
