#pragma once
// The user's aircraft: its data definition, received block and record.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "flightwire_sdk/simconnect/base.hpp"
#include "flightwire_sdk/simconnect/notification.hpp"
#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"

namespace tlvn_link::sim_types {

namespace sc = flightwire_sdk::simconnect;

inline constexpr std::uint32_t USER_AIRCRAFT_DEFINITION_ID = 300;
inline constexpr std::uint32_t USER_AIRCRAFT_REQUEST_ID = 333;

// Adds the variables in order, then asks for them once per second on
// object_id. Stops at the first failing call.
sc::Result<void> register_airplane_data(sc::SimConnect& simconnect, std::uint32_t object_id);

#pragma pack(push, 1)
struct AirplaneDataWire {
    static constexpr sc::RecordKindInfo record_kind = record_kind_info(RecordKind::AirplaneData);
    double latitude;
    double longitude;
    double altitude;
    double pressure_altitude;
    double heading_true;
    double heading_magnetic;
    double com1_frequency;
    double com2_frequency;
    double transponder1_code;
    double airspeed_knots;
    double ground_velocity;
    double design_cruise_altitude;
    double design_cruise_speed;
    double design_climb_speed;
    double design_vs0_speed;
    double design_vs1_speed;
    double design_takeoff_speed;
    double design_descent_rate;
    double design_wing_span;
    double time_of_day;
    double zulu_time;
    std::int32_t zulu_day_of_week;
    std::int32_t camera_state;
    std::int32_t sim_on_ground;
    std::int32_t atc_heavy;
    char atc_type[256];
    char atc_model[256];
};
#pragma pack(pop)
static_assert(sizeof(AirplaneDataWire) == 696);

struct AirplaneData {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double pressure_altitude = 0;
    double heading_true = 0;
    double heading_magnetic = 0;
    double com1_frequency = 0;
    double com2_frequency = 0;
    double transponder1_code = 0;
    double airspeed_knots = 0;
    double ground_velocity = 0;
    double design_cruise_altitude = 0;
    double design_cruise_speed = 0;
    double design_climb_speed = 0;
    double design_vs0_speed = 0;
    double design_vs1_speed = 0;
    double design_takeoff_speed = 0;
    double design_descent_rate = 0;
    double design_wing_span = 0;
    double time_of_day = 0;
    std::int32_t zulu_hour = 0;
    std::int32_t zulu_minute = 0;
    std::int32_t zulu_day_of_week = 0;
    std::int32_t camera_state = 0;
    bool sim_on_ground = false;
    std::string atc_type;
    std::string atc_model;
    bool atc_heavy = false;

    bool operator==(const AirplaneData&) const = default;

    static constexpr std::string_view json_name = "AirplaneData";
    static constexpr auto json_fields = std::tuple{
        json::field("latitude", &AirplaneData::latitude),
        json::field("longitude", &AirplaneData::longitude),
        json::field("altitude", &AirplaneData::altitude),
        json::field("pressure_altitude", &AirplaneData::pressure_altitude),
        json::field("heading_true", &AirplaneData::heading_true),
        json::field("heading_magnetic", &AirplaneData::heading_magnetic),
        json::field("com1_frequency", &AirplaneData::com1_frequency),
        json::field("com2_frequency", &AirplaneData::com2_frequency),
        json::field("transponder1_code", &AirplaneData::transponder1_code),
        json::field("airspeed_knots", &AirplaneData::airspeed_knots),
        json::field("ground_velocity", &AirplaneData::ground_velocity),
        json::field("design_cruise_altitude", &AirplaneData::design_cruise_altitude),
        json::field("design_cruise_speed", &AirplaneData::design_cruise_speed),
        json::field("design_climb_speed", &AirplaneData::design_climb_speed),
        json::field("design_vs0_speed", &AirplaneData::design_vs0_speed),
        json::field("design_vs1_speed", &AirplaneData::design_vs1_speed),
        json::field("design_takeoff_speed", &AirplaneData::design_takeoff_speed),
        json::field("design_descent_rate", &AirplaneData::design_descent_rate),
        json::field("design_wing_span", &AirplaneData::design_wing_span),
        json::field("time_of_day", &AirplaneData::time_of_day),
        json::field("zulu_hour", &AirplaneData::zulu_hour),
        json::field("zulu_minute", &AirplaneData::zulu_minute),
        json::field("zulu_day_of_week", &AirplaneData::zulu_day_of_week),
        json::field("camera_state", &AirplaneData::camera_state),
        json::field("sim_on_ground", &AirplaneData::sim_on_ground),
        json::field("atc_type", &AirplaneData::atc_type),
        json::field("atc_model", &AirplaneData::atc_model),
        json::field("atc_heavy", &AirplaneData::atc_heavy),
    };
    // The compact JSON object, keys in field order.
    [[nodiscard]] std::string serialize() const;

    [[nodiscard]] static AirplaneData from_wire(const AirplaneDataWire& wire);
    [[nodiscard]] static sc::Result<AirplaneData> from_object(const sc::UserCraftObject& object);
};

}  // namespace tlvn_link::sim_types
