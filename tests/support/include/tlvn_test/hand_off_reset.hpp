// Puts the process-wide hand-off state back to how a process starts, for
// tests that run one after another in one process.
#pragma once

#include <string>

#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_test {

inline bool flags_are_clear() {
    for (const tlvn_link::state::Flag* flag : tlvn_link::state::ALL_FLAGS)
        if (flag->test()) return false;
    return true;
}

inline void set_text(const tlvn_link::state::SharedText& value, const std::string& text) { *value->lock() = text; }

inline std::string text_of(const tlvn_link::state::SharedText& value) { return *value->lock(); }

inline void reset_hand_off_state() {
    namespace state = tlvn_link::state;
    for (state::Flag* flag : state::ALL_FLAGS) flag->clear();
    set_text(state::REQUESTED_AIRPORT_ICAO(), "");
    set_text(state::FACILITIES_STATUS(), "No Data");
    set_text(state::COMMAND_REQUEST(), "{}");
    set_text(state::COMMAND_RESPONSE(), "{}");
    set_text(state::OWNSELF_DATA(), "No Data");
    state::TRAFFIC_AIRPORT_QUEUE()->lock()->clear();
    state::AI_OBJECT_REQUESTS()->lock()->clear();
    state::AI_REQUEST_SLOTS()->lock()->clear();
}

}  // namespace tlvn_test
