// The process-wide flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::state {
namespace {

// Pairs each flag with its name for failure messages.
struct NamedFlag {
    const char* name;
    Flag* flag;
};

// Kept by hand alongside ALL_FLAGS; the size and count checks below catch a flag present in one
// list but not the other.
const NamedFlag all_flags[] = {
    {"FACILITY_REQUEST_PENDING", &FACILITY_REQUEST_PENDING},
    {"FACILITY_REQUEST_IS_TRAFFIC", &FACILITY_REQUEST_IS_TRAFFIC},
    {"FULL_REQUEST_PENDING", &FULL_REQUEST_PENDING},
    {"TRAFFIC_REQUEST_IN_FLIGHT", &TRAFFIC_REQUEST_IN_FLIGHT},
    {"AI_REQUEST_IS_PENDING", &AI_REQUEST_IS_PENDING},
    {"SIM_CONNECTED", &SIM_CONNECTED},
    {"SIM_QUIT", &SIM_QUIT},
    {"FACILITIES_DATA_READY", &FACILITIES_DATA_READY},
    {"KEY_BINDINGS_RELOAD", &KEY_BINDINGS_RELOAD},
    {"COMMAND_IS_PENDING", &COMMAND_IS_PENDING},
    {"COMMAND_IS_DONE", &COMMAND_IS_DONE},
    {"AIRPORT_EXPORT_ENABLED", &AIRPORT_EXPORT_ENABLED},
    {"TRAFFIC_EXPORT_ENABLED", &TRAFFIC_EXPORT_ENABLED},
    {"THREADS_STARTED", &THREADS_STARTED},
    {"COLLECTOR_ENDED", &COLLECTOR_ENDED},
};

// Checked in a fresh process, so that no other test has touched them.
TEST(FlagDeathTest, EveryFlagStartsClear) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's exit code is the number of flags found set, so a failure shows how many were not
    // clear.
    EXPECT_EXIT(
        {
            int set = 0;
            for (const NamedFlag& named : all_flags) set += named.flag->test() ? 1 : 0;
            std::_Exit(set);
        },
        testing::ExitedWithCode(0), "");
}

// Whoever treats all flags alike (a reset between tests) finds each once.
TEST(Flag, TheListOfAllFlagsHoldsEachFlagOnce) {
    // Equal sizes plus each of these flags appearing exactly once means ALL_FLAGS holds these
    // flags and nothing else.
    EXPECT_EQ(ALL_FLAGS.size(), std::size(all_flags));
    for (const NamedFlag& named : all_flags)
        EXPECT_EQ(std::count(ALL_FLAGS.begin(), ALL_FLAGS.end(), named.flag), 1) << named.name;
}

// Setting twice and clearing twice show that neither call toggles the flag.
TEST(Flag, SetAndClearAreIdempotent) {
    Flag flag;
    EXPECT_FALSE(flag.test());
    flag.set();
    flag.set();
    EXPECT_TRUE(flag.test());
    flag.clear();
    EXPECT_FALSE(flag.test());
    flag.clear();
    EXPECT_FALSE(flag.test());
}

// The whole flag state fits in a single byte.
TEST(Flag, IsOneByte) { EXPECT_EQ(sizeof(Flag), 1u); }

}  // namespace
}  // namespace tlvn_link::state
