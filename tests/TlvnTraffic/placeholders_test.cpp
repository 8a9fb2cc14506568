/*
 * Placeholder exports do nothing: the function and variable give 0, and CTlvnTraffic's copy and
 * move assignment return the assigned-to object. The offsets below pin the packed UserAircraftData
 * and AirportData layouts.
 */
#include <gtest/gtest.h>

#include <TlvnTraffic.h>

#include <cstddef>
#include <utility>

namespace {

TEST(TlvnTrafficPlaceholders, DoNothing) {
    EXPECT_EQ(fnTlvnTraffic(), 0);
    EXPECT_EQ(nTlvnTraffic, 0);
    CTlvnTraffic a;
    CTlvnTraffic b;
    EXPECT_EQ(&(a = b), &a);
    EXPECT_EQ(&(a = std::move(b)), &a);
}

// The records are SimConnect's packed data blocks.
static_assert(offsetof(UserAircraftData, zuluTime) == 96);
static_assert(offsetof(UserAircraftData, zuluDayOfWeek) == 104);
static_assert(offsetof(UserAircraftData, simOnGround) == 116);
static_assert(offsetof(UserAircraftData, wingSpan) == 120);
static_assert(offsetof(UserAircraftData, absoluteTime) == 128);
// barometerPressure is the fourth 8-byte field, matching the four-double airport reply.
static_assert(offsetof(AirportData, barometerPressure) == 24);

}  // namespace
