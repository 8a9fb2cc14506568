#include "tlvn_link/sim_types/airplane_data.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/block_reader.hpp"

namespace tlvn_link::sim_types {
namespace {

struct Variable {
    std::string_view name;
    std::string_view units;
    sc::DataType type;
};

using sc::DataType;

constexpr auto variables = std::to_array<Variable>({
    {"PLANE LATITUDE", "degrees", DataType::Float64},
    {"PLANE LONGITUDE", "degrees", DataType::Float64},
    {"INDICATED ALTITUDE CALIBRATED", "feet", DataType::Float64},
    {"PRESSURE ALTITUDE", "feet", DataType::Float64},
    {"PLANE HEADING DEGREES TRUE", "degrees", DataType::Float64},
    {"PLANE HEADING DEGREES MAGNETIC", "degrees", DataType::Float64},
    {"COM ACTIVE FREQUENCY:1", "Mhz", DataType::Float64},
    {"COM ACTIVE FREQUENCY:2", "Mhz", DataType::Float64},
    {"TRANSPONDER CODE:1", "", DataType::Float64},
    {"AIRSPEED INDICATED", "knots", DataType::Float64},
    {"GROUND VELOCITY", "knots", DataType::Float64},
    {"DESIGN CRUISE ALT", "feet", DataType::Float64},
    {"ESTIMATED CRUISE SPEED", "knots", DataType::Float64},
    {"DESIGN SPEED CLIMB", "knots", DataType::Float64},
    {"DESIGN SPEED VS0", "knots", DataType::Float64},
    {"DESIGN SPEED VS1", "knots", DataType::Float64},
    {"DESIGN TAKEOFF SPEED", "knots", DataType::Float64},
    {"TYPICAL DESCENT RATE", "feet per minute", DataType::Float64},
    {"WING SPAN", "meters", DataType::Float64},
    {"TIME OF DAY", "", DataType::Float64},
    {"ZULU TIME", "number", DataType::Float64},
    {"ZULU DAY OF WEEK", "number", DataType::Int32},
    {"CAMERA STATE", "", DataType::Int32},
    {"SIM ON GROUND", "", DataType::Bool},
    {"ATC HEAVY", "", DataType::Bool},
    {"ATC TYPE", "", DataType::String256},
    {"ATC MODEL", "", DataType::String256},
});

// Truncation toward zero; a plain conversion is undefined outside the range
// and for NaN, so those give the nearest limit and 0.
std::int32_t saturating_i32(double value) noexcept {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

sc::Result<void> register_airplane_data(sc::SimConnect& simconnect, std::uint32_t object_id) {
    for (const Variable& v : variables) {
        if (auto added = simconnect.add_to_data_definition(USER_AIRCRAFT_DEFINITION_ID, v.name, v.units, v.type);
            !added) {
            return added;
        }
    }
    return simconnect.request_data_on_sim_object(USER_AIRCRAFT_REQUEST_ID, USER_AIRCRAFT_DEFINITION_ID,
                                                 sc::Period::Second, 0, 0, object_id);
}

std::string AirplaneData::serialize() const { return json::write(*this); }

AirplaneData AirplaneData::from_wire(const AirplaneDataWire& wire) {
    return AirplaneData{
        .latitude = wire.latitude,
        .longitude = wire.longitude,
        .altitude = wire.altitude,
        .pressure_altitude = wire.pressure_altitude,
        .heading_true = wire.heading_true,
        .heading_magnetic = wire.heading_magnetic,
        .com1_frequency = wire.com1_frequency,
        .com2_frequency = wire.com2_frequency,
        .transponder1_code = wire.transponder1_code,
        .airspeed_knots = wire.airspeed_knots,
        .ground_velocity = wire.ground_velocity,
        .design_cruise_altitude = wire.design_cruise_altitude,
        .design_cruise_speed = wire.design_cruise_speed,
        .design_climb_speed = wire.design_climb_speed,
        .design_vs0_speed = wire.design_vs0_speed,
        .design_vs1_speed = wire.design_vs1_speed,
        .design_takeoff_speed = wire.design_takeoff_speed,
        .design_descent_rate = wire.design_descent_rate,
        .design_wing_span = wire.design_wing_span,
        .time_of_day = wire.time_of_day,
        .zulu_hour = saturating_i32(wire.zulu_time / 3600.0),
        .zulu_minute = saturating_i32(std::fmod(wire.zulu_time, 3600.0) / 60.0),
        .zulu_day_of_week = wire.zulu_day_of_week,
        .camera_state = wire.camera_state,
        .sim_on_ground = wire.sim_on_ground != 0,
        .atc_type = sc::fixed_c_str_to_string(wire.atc_type),
        .atc_model = sc::fixed_c_str_to_string(wire.atc_model),
        .atc_heavy = wire.atc_heavy != 0,
    };
}

sc::Result<AirplaneData> AirplaneData::from_object(const sc::UserCraftObject& object) {
    return read_block<AirplaneData, AirplaneDataWire>(object);
}

}  // namespace tlvn_link::sim_types
