#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <sim_standin/server.hpp>

#include "tlvn_link/sim_types/ai_craft_data.hpp"
#include "tlvn_link/sim_types/airplane_data.hpp"
#include "tlvn_test/standin.hpp"

namespace tlvn_link::sim_types {
namespace {

using simconnect_standin::protocol::Value;
using U = std::uint32_t;

// Fed to latitude and pitch below, where the expected JSON shows it as null.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Zeroes every byte, padding included, so each number is 0, each flag false and each text begins
// with its zero byte unless a test sets it.
AirplaneDataWire blank_wire() {
    AirplaneDataWire wire;
    std::memset(&wire, 0, sizeof wire);
    return wire;
}

// The kind name must be the fully qualified AirplaneData name; WrongKindIsRefused shows that
// another name makes from_object fail.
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

INSTANTIATE_TEST_SUITE_P(
    Cases, ZuluTimeTest,
    testing::Values(ZuluCase{45296.7, 12, 34}, ZuluCase{3599.99, 0, 59}, ZuluCase{0.0, 0, 0}, ZuluCase{nan, 0, 0},
                    ZuluCase{1e300, 2147483647, static_cast<std::int32_t>(std::fmod(1e300, 3600.0) / 60.0)},
                    ZuluCase{-1e300, -2147483647 - 1, static_cast<std::int32_t>(std::fmod(-1e300, 3600.0) / 60.0)},
                    ZuluCase{-3660.0, -1, -1}));

TEST(AirplaneDataTest, FlagsAndTexts) {
    auto wire = blank_wire();
    // 2 rather than 1 shows that any non-zero value counts as on the ground.
    wire.sim_on_ground = 2;
    wire.atc_heavy = 0;
    // Forty characters followed by the zeroes from blank_wire: the text ends at the first zero
    // byte, and the untouched atc_model reads as empty.
    const std::string type(40, 'T');
    std::memcpy(wire.atc_type, type.data(), type.size());
    auto data = decode(wire);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->sim_on_ground);
    EXPECT_FALSE(data->atc_heavy);
    EXPECT_EQ(data->atc_type, type);
    EXPECT_EQ(data->atc_model, "");

    // Fills every byte of atc_model so no zero byte ends it; the expectation requires all 256
    // characters to be kept, not one fewer.
    std::memset(wire.atc_model, 'M', sizeof wire.atc_model);
    wire.atc_heavy = 1;
    data = decode(wire);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->atc_heavy);
    EXPECT_EQ(data->atc_model, std::string(256, 'M'));
}

// The received block of definition 300, laid out byte by byte: rows 1 to 21
// as doubles at 8-byte steps, rows 22 to 25 as 32-bit integers from 168, the
// two 256-byte texts at 184 and 440.
struct UserBlock {
    // 696 bytes = 21 doubles (168) + 4 integers (16) + two 256-byte texts (184 to 440, 440 to
    // 696).
    std::vector<std::byte> bytes = std::vector<std::byte>(696);

    // Rows are 1-based: row 1 writes offset 0, row 21 offset 160.
    void put_f64(std::size_t row, double value) { std::memcpy(bytes.data() + (row - 1) * 8, &value, 8); }
    // Integer rows follow the doubles: row 22 writes offset 168, row 25 offset 180.
    void put_i32(std::size_t row, std::int32_t value) { std::memcpy(bytes.data() + 168 + (row - 22) * 4, &value, 4); }
    void put_text(std::size_t offset, const std::string& text) {
        std::memcpy(bytes.data() + offset, text.data(), text.size());
    }
};

TEST(AirplaneDataTest, EveryFieldComesFromItsOwnRowAndKeepsItsKey) {
    UserBlock block;
    // Each double row gets its own number plus 0.5, so a value under the wrong key names the row
    // it was taken from.
    for (std::size_t row = 1; row <= 20; ++row) block.put_f64(row, static_cast<double>(row) + 0.5);
    // Row 21 is the zulu time; it serializes as zulu_hour 12 and zulu_minute 34, not as a key of
    // its own.
    block.put_f64(21, 45296.7);
    block.put_i32(22, 3);
    block.put_i32(23, 7);
    block.put_i32(24, 1);
    block.put_i32(25, 0);
    block.put_text(184, "B738");
    block.put_text(440, "Boeing 737-800");
    const sc::UserCraftObject object{"tlvn_link::sim_types::airplane_data::AirplaneData", block.bytes.data(),
                                     block.bytes.size()};
    const auto data = AirplaneData::from_object(object);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->serialize(),
              R"({"latitude":1.5,"longitude":2.5,"altitude":3.5,"pressure_altitude":4.5,"heading_true":5.5,)"
              R"("heading_magnetic":6.5,"com1_frequency":7.5,"com2_frequency":8.5,"transponder1_code":9.5,)"
              R"("airspeed_knots":10.5,"ground_velocity":11.5,"design_cruise_altitude":12.5,)"
              R"("design_cruise_speed":13.5,"design_climb_speed":14.5,"design_vs0_speed":15.5,)"
              R"("design_vs1_speed":16.5,"design_takeoff_speed":17.5,"design_descent_rate":18.5,)"
              R"("design_wing_span":19.5,"time_of_day":20.5,"zulu_hour":12,"zulu_minute":34,"zulu_day_of_week":3,)"
              R"("camera_state":7,"sim_on_ground":true,"atc_type":"B738","atc_model":"Boeing 737-800",)"
              R"("atc_heavy":false})");

    // Swapping the two flag rows shows that sim_on_ground reads row 24 and atc_heavy row 25; the
    // same object is read again, so the expectations rely on from_object seeing the rewritten
    // bytes.
    block.put_i32(24, 0);
    block.put_i32(25, 1);
    const auto heavy = AirplaneData::from_object(object);
    ASSERT_TRUE(heavy);
    EXPECT_FALSE(heavy->sim_on_ground);
    EXPECT_TRUE(heavy->atc_heavy);
}

// The bytes are a valid blank record; only the kind name differs, and that alone gets it refused.
TEST(AirplaneDataTest, WrongKindIsRefused) {
    const auto wire = blank_wire();
    const sc::UserCraftObject object{"AiCraftData", reinterpret_cast<const std::byte*>(&wire), sizeof wire};
    EXPECT_FALSE(AirplaneData::from_object(object));
}

// Twenty doubles plus hour, minute, day of week, camera state, the ground flag, two texts and the
// heavy flag make the twenty-eight keys; NaN becomes null, zero prints as 0.0 and the quote in
// atc_type is escaped.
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
    // The aggregate order latitude, longitude, heading, altitude, pitch, wing span, CG height,
    // static pitch matches the key order; the NaN pitch serializes as null.
    const AiCraftData data{47.5, -122.25, 90.0, 1000.0, nan, 35.8, 7.5, 1.25};
    EXPECT_EQ(data.serialize(), R"({"latitude":47.5,"longitude":-122.25,"heading":90.0,"altitude":1000.0,"pitch":null,)"
                                R"("design_wing_span":35.8,"static_cg_to_ground":7.5,"static_pitch":1.25})");
}

// The record's own bytes, wrapped as an AiCraftObject under the "AiCraftData" kind, must read back
// equal to what was sent.
TEST(AiCraftDataTest, ReadsTheReplyBlock) {
    const AiCraftData sent{1, 2, 3, 4, 5, 6, 7, 8};
    const sc::AiCraftObject object{3, "AiCraftData", reinterpret_cast<const std::byte*>(&sent), sizeof sent};
    auto read = object.try_into_record<AiCraftData>();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, sent);
}

class RegistrationTest : public testing::Test {
protected:
    // Starts server_ before each test; every call record and injected failure below goes through
    // it.
    void SetUp() override { tlvn_test::start_standin(server_); }

    // EXPECT rather than ASSERT because ASSERT can only be used in functions returning void.
    sc::SimConnect open() {
        auto opened = sc::SimConnect::open("Talverin");
        EXPECT_TRUE(opened.has_value());
        return std::move(opened).value();
    }

    // Argument 1 of each recorded add is the variable name; argument 0 is the definition id, as
    // expect_rows shows.
    std::vector<std::string> added_names() const {
        std::vector<std::string> names;
        for (const auto& call : server_.calls("SimConnect_AddToDataDefinition")) {
            names.push_back(std::get<std::string>(call.args.at(1)));
        }
        return names;
    }

    sim_standin::Server server_;
};

struct DefinitionRow {
    const char* variable;
    const char* units;
    U data_type;  // SimConnect's: 1 32-bit integer, 4 64-bit float, 9 256-byte text
};

void expect_rows(const std::vector<sim_standin::CallRecord>& adds, U definition,
                 const std::vector<DefinitionRow>& rows) {
    ASSERT_EQ(adds.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Each recorded add must carry the definition id, variable, units, data type, epsilon 0
        // and datum id 4294967295, in that order; the streamed row number is 1-based like
        // UserBlock's rows.
        EXPECT_EQ(adds[i].args,
                  (std::vector<Value>{definition, std::string(rows[i].variable), std::string(rows[i].units),
                                      rows[i].data_type, 0.0f, U{4294967295u}}))
            << "row " << i + 1;
    }
}

// Definition 300 gets 27 rows whose types line up with UserBlock: 21 floats, then 4 integers, then
// the two texts.
TEST_F(RegistrationTest, UserAircraftRowsCarryTheirUnitsAndTypes) {
    auto connection = open();
    ASSERT_TRUE(register_airplane_data(connection, 0));
    expect_rows(server_.calls("SimConnect_AddToDataDefinition"), 300,
                {{"PLANE LATITUDE", "degrees", 4},
                 {"PLANE LONGITUDE", "degrees", 4},
                 {"INDICATED ALTITUDE CALIBRATED", "feet", 4},
                 {"PRESSURE ALTITUDE", "feet", 4},
                 {"PLANE HEADING DEGREES TRUE", "degrees", 4},
                 {"PLANE HEADING DEGREES MAGNETIC", "degrees", 4},
                 {"COM ACTIVE FREQUENCY:1", "Mhz", 4},
                 {"COM ACTIVE FREQUENCY:2", "Mhz", 4},
                 {"TRANSPONDER CODE:1", "", 4},
                 {"AIRSPEED INDICATED", "knots", 4},
                 {"GROUND VELOCITY", "knots", 4},
                 {"DESIGN CRUISE ALT", "feet", 4},
                 {"ESTIMATED CRUISE SPEED", "knots", 4},
                 {"DESIGN SPEED CLIMB", "knots", 4},
                 {"DESIGN SPEED VS0", "knots", 4},
                 {"DESIGN SPEED VS1", "knots", 4},
                 {"DESIGN TAKEOFF SPEED", "knots", 4},
                 {"TYPICAL DESCENT RATE", "feet per minute", 4},
                 {"WING SPAN", "meters", 4},
                 {"TIME OF DAY", "", 4},
                 {"ZULU TIME", "number", 4},
                 {"ZULU DAY OF WEEK", "number", 1},
                 {"CAMERA STATE", "", 1},
                 {"SIM ON GROUND", "", 1},
                 {"ATC HEAVY", "", 1},
                 {"ATC TYPE", "", 9},
                 {"ATC MODEL", "", 9}});
}

// The AI helper uses definition 500 regardless of the request id passed, with eight float rows.
TEST_F(RegistrationTest, AiRowsCarryTheirUnitsAndTypes) {
    auto connection = open();
    bool added = false;
    ASSERT_TRUE(request_ai_craft_data(connection, added, 501, 9));
    expect_rows(server_.calls("SimConnect_AddToDataDefinition"), 500,
                {{"PLANE LATITUDE", "degrees", 4},
                 {"PLANE LONGITUDE", "degrees", 4},
                 {"PLANE HEADING DEGREES TRUE", "degrees", 4},
                 {"PLANE ALTITUDE", "feet", 4},
                 {"PLANE PITCH DEGREES", "degrees", 4},
                 {"WING SPAN", "meters", 4},
                 {"STATIC CG TO GROUND", "feet", 4},
                 {"STATIC PITCH", "degrees", 4}});
}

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
    // One request only: id 333, definition 300, the object passed in (0) and period 4, the value
    // this test's name ties to every second.
    EXPECT_EQ(requests[0].args, (std::vector<Value>{U{333}, U{300}, U{0}, U{4}, U{0}, U{0}, U{0}, U{0}}));
}

TEST_F(RegistrationTest, UserAircraftStopsAtFirstFailure) {
    auto connection = open();
    // The expectations show that registration stops with exactly five adds recorded and no data
    // request, and that the injected code comes back unchanged inside the error.
    server_.fail_call("SimConnect_AddToDataDefinition", 5, static_cast<std::int32_t>(0x80004005));
    auto result = register_airplane_data(connection, 0);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(),
              sc::SimConnectError(sc::simconnect_error::SimConnectError{static_cast<std::int32_t>(0x80004005)}));
    EXPECT_EQ(added_names().size(), 5u);
    EXPECT_TRUE(server_.calls("SimConnect_RequestDataOnSimObject").empty());
}

TEST_F(RegistrationTest, AiDefinitionIsAddedOnce) {
    auto connection = open();
    bool added = false;
    ASSERT_TRUE(request_ai_craft_data(connection, added, 502, 77));
    EXPECT_TRUE(added);
    EXPECT_EQ(added_names(), (std::vector<std::string>{
                                 "PLANE LATITUDE", "PLANE LONGITUDE", "PLANE HEADING DEGREES TRUE", "PLANE ALTITUDE",
                                 "PLANE PITCH DEGREES", "WING SPAN", "STATIC CG TO GROUND", "STATIC PITCH"}));
    // added is now true, so this call makes no adds (the count stays at 8) yet still sends its own
    // data request.
    ASSERT_TRUE(request_ai_craft_data(connection, added, 503, 78));
    EXPECT_EQ(server_.calls("SimConnect_AddToDataDefinition").size(), 8u);
    const auto requests = server_.calls("SimConnect_RequestDataOnSimObject");
    ASSERT_EQ(requests.size(), 2u);
    // Request id 503, definition 500, object 78 and period 1, unlike the user aircraft's period 4.
    EXPECT_EQ(requests[1].args, (std::vector<Value>{U{503}, U{500}, U{78}, U{1}, U{0}, U{0}, U{0}, U{0}}));
}

// A failing add leaves added false and sends no data request.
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
