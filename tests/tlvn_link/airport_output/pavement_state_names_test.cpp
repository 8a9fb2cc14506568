// The raw dump writes the collector's pavement state by its name; the six
// names and their cycling order are fixed texts of the dump.
#include <gtest/gtest.h>

#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/pavement_state.hpp"

namespace tlvn_link::sim_types {
namespace {

TEST(PavementStateNames, EachStateInCyclingOrderIsWrittenByItsName) {
    // From the first state on, each row is the next state after the row above.
    constexpr const char* names[] = {"PrimaryBlastPad",    "SecondaryBlastPad", "PrimaryThreshold",
                                     "SecondaryThreshold", "PrimaryOverrun",    "SecondaryOverrun"};
    PavementState state = PavementState::PrimaryBlastPad;
    for (const char* name : names) {
        EXPECT_EQ(pavement_state_name(state), name);
        EXPECT_EQ(json::write(state), std::string("\"") + name + "\"");
        state = advance(state);
    }
    EXPECT_EQ(state, PavementState::PrimaryBlastPad);
}

}  // namespace
}  // namespace tlvn_link::sim_types
