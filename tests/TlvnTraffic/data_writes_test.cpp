#include <cmath>
#include <functional>
#include <limits>

#include "traffic_fixture.hpp"

namespace traffic_test {
namespace {

// One write: call runs the library function; definition, object and block are the expected first,
// second and last arguments of the recorded write.
struct WriteCase {
    const char* name;
    std::function<int()> call;
    std::uint32_t definition;
    std::uint32_t object;
    Bytes block;
};

// gtest finds this for parameter printing, so failures show the case name instead of the bytes of
// a std::function.
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Ground-placement block: six doubles (48 bytes), then two 32-bit fields, 56 bytes in all.
Bytes init_position(double lat, double lon, double alt, double pitch, double bank, double heading,
                    std::uint32_t on_ground, std::uint32_t airspeed) {
    return block_of(lat, lon, alt, pitch, bank, heading, on_ground, airspeed);
}

// Speed input for the NaN case, which must end up as an airspeed of 0.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Arguments and block differ in order: updateAircraft(3, 1000, 10, 20, 90, 2, 5, 140) writes 10,
// 20, 1000, 5, 2, 90, 140. updateAircraftGround zeroes altitude, pitch and bank, sets the seventh
// field to 1 and makes speed an unsigned integer: 150.9 gives 150, negative or NaN gives 0, 1e12
// saturates to 0xFFFFFFFF. Engines 0, 1, 5 and -1 all use definition 7; 2, 3, 4 use 8, 9, 10. A
// transponder code's digits become hex digits, "8899" giving 0x8899, and the second value is 3
// when on, 0 when off.
const WriteCase write_cases[] = {
    {"updateAircraft", [] { return updateAircraft(3, 1000, 10, 20, 90, 2, 5, 140); }, 4, 3,
     block_of(10.0, 20.0, 1000.0, 5.0, 2.0, 90.0, 140.0)},
    {"updateAircraftGroundAlternate", [] { return updateAircraftGroundAlternate(3, 1, 2, 3, 4, 5, 6); }, 5, 3,
     block_of(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)},
    {"updateEngines", [] { return updateEngines(3, 1, 2, 3, 4, 5, 6); }, 6, 3, block_of(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)},
    {"updateFlightControls", [] { return updateFlightControls(3, 1.0f, 2.0f, 3.0f); }, 2, 3,
     block_of(2.0f, 1.0f, 3.0f, 3.0f)},
    {"forceGearDown", [] { return forceGearDown(3); }, 1, 3, block_of(0.0f, 0.0f, 0.0f)},
    {"setReversersOn", [] { return setReversersOn(3); }, 11, 3, block_of(-2000.0f)},
    {"forceAltitude", [] { return forceAltitude(3, 12.5); }, 12, 3, block_of(12.5)},
    {"forcePitch", [] { return forcePitch(3, -4.5); }, 13, 3, block_of(-4.5)},
    {"updateAircraftGround", [] { return updateAircraftGround(3, 10, 20, 90, 150.9); }, 0, 3,
     init_position(10, 20, 0, 0, 0, 90, 1, 150)},
    {"updateAircraftGroundNegativeSpeed", [] { return updateAircraftGround(3, 1, 2, 3, -7.5); }, 0, 3,
     init_position(1, 2, 0, 0, 0, 3, 1, 0)},
    {"updateAircraftGroundNaNSpeed", [] { return updateAircraftGround(3, 1, 2, 3, nan); }, 0, 3,
     init_position(1, 2, 0, 0, 0, 3, 1, 0)},
    {"updateAircraftGroundHugeSpeed", [] { return updateAircraftGround(3, 1, 2, 3, 1e12); }, 0, 3,
     init_position(1, 2, 0, 0, 0, 3, 1, 0xFFFFFFFFu)},
    {"setEngineState1On", [] { return setEngineState(3, 1, true); }, 7, 3, block_of(std::int32_t{1})},
    {"setEngineState0", [] { return setEngineState(3, 0, true); }, 7, 3, block_of(std::int32_t{1})},
    {"setEngineState5", [] { return setEngineState(3, 5, false); }, 7, 3, block_of(std::int32_t{0})},
    {"setEngineStateMinus1", [] { return setEngineState(3, -1, true); }, 7, 3, block_of(std::int32_t{1})},
    {"setEngineState2", [] { return setEngineState(3, 2, true); }, 8, 3, block_of(std::int32_t{1})},
    {"setEngineState3Off", [] { return setEngineState(3, 3, false); }, 9, 3, block_of(std::int32_t{0})},
    {"setEngineState4", [] { return setEngineState(3, 4, true); }, 10, 3, block_of(std::int32_t{1})},
    {"updateXPNDR7700On", [] { return updateXPNDR(3, "7700", true); }, 14, 3,
     block_of(std::int32_t{0x7700}, std::int32_t{3})},
    {"updateXPNDR1200Off", [] { return updateXPNDR(3, "1200", false); }, 14, 3,
     block_of(std::int32_t{0x1200}, std::int32_t{0})},
    {"updateXPNDR8899", [] { return updateXPNDR(3, "8899", true); }, 14, 3,
     block_of(std::int32_t{0x8899}, std::int32_t{3})},
};

class TlvnTrafficDataWrite : public TrafficTest, public ::testing::WithParamInterface<WriteCase> {};

// Scalar arguments are compared one by one so a failure names the index; argument 5 holds the
// written bytes.
TEST_P(TlvnTrafficDataWrite, WritesTheBlockInEntryOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(c.call(), 0);
    const auto writes = calls("SimConnect_SetDataOnSimObject");
    ASSERT_EQ(writes.size(), 1u);
    const std::vector<std::uint32_t> args{c.definition, c.object, 0, 0, static_cast<std::uint32_t>(c.block.size())};
    for (std::size_t a = 0; a < args.size(); ++a) EXPECT_EQ(u32(writes[0], a), args[a]) << "arg " << a;
    EXPECT_EQ(bytes(writes[0], 5), c.block);
}

TEST_P(TlvnTrafficDataWrite, FailureGivesOne) {
    // The first SetDataOnSimObject returns SIMCONNECT_E_FAIL, which the library must turn into 1.
    server.fail_call("SimConnect_SetDataOnSimObject", 1, SIMCONNECT_E_FAIL);
    EXPECT_EQ(GetParam().call(), 1);
}

INSTANTIATE_TEST_SUITE_P(, TlvnTrafficDataWrite, ::testing::ValuesIn(write_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoWriteCase {
    const char* name;
    std::function<int()> call;
    int expected;
};

void PrintTo(const NoWriteCase& c, std::ostream* os) { *os << c.name; }

// A transponder code returns 1 unless it is four decimal digits other than "0000"; null is refused
// too. An engine change for object 0 returns 0 yet sends nothing.
const NoWriteCase no_write_cases[] = {
    {"XPNDR0000", [] { return updateXPNDR(3, "0000", true); }, 1},
    {"XPNDRTooShort", [] { return updateXPNDR(3, "123", true); }, 1},
    {"XPNDRTooLong", [] { return updateXPNDR(3, "12345", true); }, 1},
    {"XPNDRNotDigit", [] { return updateXPNDR(3, "12a4", true); }, 1},
    {"XPNDREmpty", [] { return updateXPNDR(3, "", true); }, 1},
    {"XPNDRNull", [] { return updateXPNDR(3, nullptr, true); }, 1},
    {"EngineOfUserAircraft", [] { return setEngineState(0, 2, true); }, 0},
};

class TlvnTrafficNoWrite : public TrafficTest, public ::testing::WithParamInterface<NoWriteCase> {};

TEST_P(TlvnTrafficNoWrite, MakesNoCall) {
    EXPECT_EQ(GetParam().call(), GetParam().expected);
    // Checks the full call log, so even a stray request or event fails the case.
    EXPECT_TRUE(calls().empty());
}

INSTANTIATE_TEST_SUITE_P(, TlvnTrafficNoWrite, ::testing::ValuesIn(no_write_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace traffic_test
