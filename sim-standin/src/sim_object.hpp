// A simulated object as the stand-in knows it: numeric simulation variables
// and text variables by name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "SimConnect.h"

namespace sim_standin {

struct SimObject {
    std::map<std::string, double, std::less<>> values;
    std::map<std::string, std::string, std::less<>> texts;
};

// The object's value of the variable; 0 when it has none.
inline double value_or_zero(const SimObject& object, std::string_view simvar) {
    const auto it = object.values.find(simvar);
    return it == object.values.end() ? 0.0 : it->second;
}

// The scripted user aircraft: a parked airliner with plausible values for
// every variable our programs ask about.
SimObject default_user_aircraft();

// The simulation variables an initial position sets, in record order.
struct InitPositionField {
    const char* simvar;
    bool is_double;  // else unsigned 32-bit
};
inline constexpr InitPositionField init_position_fields[] = {
    {"PLANE LATITUDE", true},      {"PLANE LONGITUDE", true},     {"PLANE ALTITUDE", true},
    {"PLANE PITCH DEGREES", true}, {"PLANE BANK DEGREES", true},  {"PLANE HEADING DEGREES TRUE", true},
    {"SIM ON GROUND", false},      {"AIRSPEED INDICATED", false},
};
inline constexpr std::size_t init_position_size = sizeof(SIMCONNECT_DATA_INITPOSITION);

// Reads an initial position into the object's values.
void apply_init_position(const std::uint8_t* position, SimObject& object);
// Writes the object's values as an initial position.
void write_init_position(const SimObject& object, std::uint8_t* position);

}  // namespace sim_standin
