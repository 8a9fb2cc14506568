// The descriptors the process may use for connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "tlvn_link/ws/descriptor_limit.hpp"

namespace tlvn_link::ws {
namespace {

TEST(DescriptorLimit, TheConnectionBoundKeepsTheReserveAndMostOfTheRest) {
    for (const std::size_t limit : std::array<std::size_t, 5>{16, 128, 256, 1024, 1'048'576}) {
        const std::size_t bound = connection_bound_for(limit);
        EXPECT_GE(limit - bound, std::min(descriptor_reserve, limit / 2)) << limit;
        EXPECT_GE(bound, limit / 2) << limit;
    }
}

#ifndef _WIN32
TEST(DescriptorLimit, TheSoftLimitIsRaisedToTheHardOneAndTheBoundFollows) {
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    if (saved.rlim_max <= 256) GTEST_SKIP() << "a hard limit this low leaves nothing to raise";
    rlimit lowered = saved;
    lowered.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    EXPECT_EQ(connection_bound(), connection_bound_for(256));

    raise_descriptor_limit();
    rlimit raised{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, saved.rlim_max);
    EXPECT_EQ(raised.rlim_max, saved.rlim_max);
    EXPECT_GT(connection_bound(), connection_bound_for(256));
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
}
#endif

}  // namespace
}  // namespace tlvn_link::ws
