#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <sim_standin/server.hpp>

#include "sim_types/ai_craft_data.hpp"
#include "sim_types/airplane_data.hpp"

namespace tlvn_link::sim_types {
namespace {

using simconnect_standin::protocol::Value;
using U = std::uint32_t;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

AirplaneDataWire blank_wire() {
    AirplaneDataWire wire;
    std::memset(&wire, 0, sizeof wire);
    return wire;
}

sc::Result<AirplaneData> decode(const AirplaneDataWire& wire) {
    const sc::UserCraftObject object{"tlvn_link::sim_types::airplane_data::AirplaneData",
                                     reinterpret_cast<const std::byte*>(&wire), sizeof wire};
    return AirplaneData::from_object(object);
}

struct ZuluCase {
    double zulu_time;
    std::int32_t hour;
    std::int32_t minute;
};

class ZuluTimeTest : public testing::TestWithParam<ZuluCase> {};

TEST_P(ZuluTimeTest, SplitsIntoHourAndMinute) {
    auto wire = blank_wire();
    wire.zulu_time = GetParam().zulu_time;
    auto data = decode(wire);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->zulu_hour, GetParam().hour);
    EXPECT_EQ(data->zulu_minute, GetParam().minute);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZuluTimeTest,
                         testing::Values(ZuluCase{45296.7, 12, 34}, ZuluCase{3599.99, 0, 59}, ZuluCase{0.0, 0, 0},
                                         ZuluCase{nan, 0, 0},
                                         ZuluCase{1e300, 2147483647,
                                                  static_cast<std::int32_t>(std::fmod(1e300, 3600.0) / 60.0)},
                                         ZuluCase{-1e300, -2147483647 - 1,
                                                  static_cast<std::int32_t>(std::fmod(-1e300, 3600.0) / 60.0)},
                                         ZuluCase{-3660.0, -1, -1}));

TEST(AirplaneDataTest, FlagsAndTexts) {
    auto wire = blank_wire();
    wire.sim_on_ground = 2;
    wire.atc_heavy = 0;
    const std::string type(40, 'T');
    std::memcpy(wire.atc_type, type.data(), type.size());
    auto data = decode(wire);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->sim_on_ground);
    EXPECT_FALSE(data->atc_heavy);
    EXPECT_EQ(data->atc_type, type);
    EXPECT_EQ(data->atc_model, "");

    std::memset(wire.atc_model, 'M', sizeof wire.atc_model);
    wire.atc_heavy = 1;
    data = decode(wire);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->atc_heavy);
    EXPECT_EQ(data->atc_model, std::string(256, 'M'));
}

TEST(AirplaneDataTest, WrongKindIsRefused) {
    const auto wire = blank_wire();
    const sc::UserCraftObject object{"AiCraftData", reinterpret_cast<const std::byte*>(&wire), sizeof wire};
    EXPECT_FALSE(AirplaneData::from_object(object));
}

TEST(AirplaneDataTest, SerializesTwentyEightKeysInOrder) {
    auto wire = blank_wire();
    wire.latitude = nan;
    wire.longitude = 8.5;
    wire.zulu_time = 45296.7;
    wire.camera_state = 2;
    std::memcpy(wire.atc_type, "A\"B", 3);
    auto data = decode(wire);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->serialize(),
              R"({"latitude":null,"longitude":8.5,"altitude":0.0,"pressure_altitude":0.0,"heading_true":0.0,)"
              R"("heading_magnetic":0.0,"com1_frequency":0.0,"com2_frequency":0.0,"transponder1_code":0.0,)"
              R"("airspeed_knots":0.0,"ground_velocity":0.0,"design_cruise_altitude":0.0,"design_cruise_speed":0.0,)"
              R"("design_climb_speed":0.0,"design_vs0_speed":0.0,"design_vs1_speed":0.0,)"
              R"("design_takeoff_speed":0.0,"design_descent_rate":0.0,"design_wing_span":0.0,"time_of_day":0.0,)"
              R"("zulu_hour":12,"zulu_minute":34,"zulu_day_of_week":0,"camera_state":2,"sim_on_ground":false,)"
              R"("atc_type":"A\"B","atc_model":"","atc_heavy":false})");
}

TEST(AiCraftDataTest, SerializesEightKeys) {
    const AiCraftData data{47.5, -122.25, 90.0, 1000.0, nan, 35.8, 7.5, 1.25};
    EXPECT_EQ(data.serialize(),
              R"({"latitude":47.5,"longitude":-122.25,"heading":90.0,"altitude":1000.0,"pitch":null,)"
              R"("design_wing_span":35.8,"static_cg_to_ground":7.5,"static_pitch":1.25})");
}

TEST(AiCraftDataTest, ReadsTheReplyBlock) {
    const AiCraftData sent{1, 2, 3, 4, 5, 6, 7, 8};
    const sc::AiCraftObject object{3, "AiCraftData", reinterpret_cast<const std::byte*>(&sent), sizeof sent};
    auto read = object.try_into_record<AiCraftData>();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, sent);
}

class RegistrationTest : public testing::Test {
protected:
    void SetUp() override {
        server_.start();
        ::setenv("SIMCONNECT_STANDIN", server_.address().c_str(), 1);
    }

    sc::SimConnect open() {
        auto opened = sc::SimConnect::open("Talverin");
        EXPECT_TRUE(opened.has_value());
        return std::move(opened).value();
    }

    std::vector<std::string> added_names() const {
        std::vector<std::string> names;
        for (const auto& call : server_.calls("SimConnect_AddToDataDefinition")) {
            names.push_back(std::get<std::string>(call.args.at(1)));
        }
        return names;
    }

    sim_standin::Server server_;
};

TEST_F(RegistrationTest, UserAircraftAddsAllThenRequestsEverySecond) {
    auto connection = open();
    ASSERT_TRUE(register_airplane_data(connection, 0));
    const auto adds = server_.calls("SimConnect_AddToDataDefinition");
    ASSERT_EQ(adds.size(), 27u);
    EXPECT_EQ(adds.front().args, (std::vector<Value>{U{300}, std::string("PLANE LATITUDE"), std::string("degrees"),
                                                     U{4}, 0.0f, U{4294967295u}}));
    EXPECT_EQ(adds.back().args.at(1), Value(std::string("ATC MODEL")));
    const auto requests = server_.calls("SimConnect_RequestDataOnSimObject");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].args,
              (std::vector<Value>{U{333}, U{300}, U{0}, U{4}, U{0}, U{0}, U{0}, U{0}}));
}

TEST_F(RegistrationTest, UserAircraftStopsAtFirstFailure) {
    auto connection = open();
    server_.fail_call("SimConnect_AddToDataDefinition", 5, static_cast<std::int32_t>(0x80004005));
    auto result = register_airplane_data(connection, 0);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), sc::SimConnectError(sc::simconnect_error::SimConnectError{
                                  static_cast<std::int32_t>(0x80004005)}));
    EXPECT_EQ(added_names().size(), 5u);
    EXPECT_TRUE(server_.calls("SimConnect_RequestDataOnSimObject").empty());
}

TEST_F(RegistrationTest, AiDefinitionIsAddedOnce) {
    auto connection = open();
    bool added = false;
    ASSERT_TRUE(request_ai_craft_data(connection, added, 502, 77));
    EXPECT_TRUE(added);
    EXPECT_EQ(added_names(),
              (std::vector<std::string>{"PLANE LATITUDE", "PLANE LONGITUDE", "PLANE HEADING DEGREES TRUE",
                                        "PLANE ALTITUDE", "PLANE PITCH DEGREES", "WING SPAN", "STATIC CG TO GROUND",
                                        "STATIC PITCH"}));
    ASSERT_TRUE(request_ai_craft_data(connection, added, 503, 78));
    EXPECT_EQ(server_.calls("SimConnect_AddToDataDefinition").size(), 8u);
    const auto requests = server_.calls("SimConnect_RequestDataOnSimObject");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].args, (std::vector<Value>{U{503}, U{500}, U{78}, U{1}, U{0}, U{0}, U{0}, U{0}}));
}

TEST_F(RegistrationTest, AiFailureLeavesFlagClear) {
    auto connection = open();
    server_.fail_call("SimConnect_AddToDataDefinition", 3, static_cast<std::int32_t>(0x80004005));
    bool added = false;
    EXPECT_FALSE(request_ai_craft_data(connection, added, 500, 1));
    EXPECT_FALSE(added);
    EXPECT_TRUE(server_.calls("SimConnect_RequestDataOnSimObject").empty());
}

}  // namespace
}  // namespace tlvn_link::sim_types
