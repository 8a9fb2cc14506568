// Puts the process-wide hand-off state back to how a process starts, for
// tests that run one after another in one process.
#pragma once

#include <array>
#include <string>

#include "state/hand_off.hpp"

namespace tlvn_link::test {

inline const std::array<state::Flag*, 15> all_flags{
    &state::FACILITY_REQUEST_PENDING, &state::FACILITY_REQUEST_IS_TRAFFIC, &state::TRAFFIC_REQUEST_IN_FLIGHT,
    &state::AI_REQUEST_IS_PENDING,    &state::SIM_CONNECTED,               &state::SIM_QUIT,
    &state::FACILITIES_DATA_READY,    &state::KEY_BINDINGS_RELOAD,         &state::COMMAND_IS_PENDING,
    &state::COMMAND_IS_DONE,          &state::AIRPORT_EXPORT_ENABLED,      &state::TRAFFIC_EXPORT_ENABLED,
    &state::THREADS_STARTED,          &state::FULL_REQUEST_PENDING,         &state::COLLECTOR_ENDED,
};

inline bool flags_are_clear() {
    for (const state::Flag* flag : all_flags)
        if (flag->test()) return false;
    return true;
}

inline void set_text(const state::SharedText& value, const std::string& text) { *value->lock() = text; }

inline std::string text_of(const state::SharedText& value) { return *value->lock(); }

inline void reset_hand_off_state() {
    for (state::Flag* flag : all_flags) flag->clear();
    set_text(state::REQUESTED_AIRPORT_ICAO(), "");
    set_text(state::FACILITIES_STATUS(), "No Data");
    set_text(state::COMMAND_REQUEST(), "{}");
    set_text(state::COMMAND_RESPONSE(), "{}");
    set_text(state::OWNSELF_DATA(), "No Data");
    state::TRAFFIC_AIRPORT_QUEUE()->lock()->clear();
    state::AI_OBJECT_REQUESTS()->lock()->clear();
    state::AI_REQUEST_SLOTS()->lock()->clear();
}

}  // namespace tlvn_link::test
