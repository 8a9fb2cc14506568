// Short ways for tests to read and set the process-wide hand-off state; the
// state library's own testing::reset puts it back to how a process starts.
#pragma once

#include <string>

#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/state/testing.hpp"

namespace tlvn_test {

inline bool flags_are_clear() {
    for (const tlvn_link::state::Flag* flag : tlvn_link::state::ALL_FLAGS)
        if (flag->test()) return false;
    return true;
}

inline void set_text(const tlvn_link::state::SharedText& value, const std::string& text) { *value->lock() = text; }

inline std::string text_of(const tlvn_link::state::SharedText& value) { return *value->lock(); }

}  // namespace tlvn_test
