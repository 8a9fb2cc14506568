/*
 * Supplies the user aircraft's starting variables and converts between a SimObject and the binary
 * initial-position record. Both directions walk init_position_fields in order, moving 8 bytes for
 * a double field and 4 for an unsigned one, so the reader and the writer agree on the layout.
 * Numeric variables missing from the object are written as 0.
 */
#include "sim_object.hpp"

#include <cstring>
#include <limits>

namespace sim_standin {

// A fixed parked-aircraft state; the simulator starts its user object from it, and set_user_value
// and set_user_text change that copy later.
SimObject default_user_aircraft() {
    SimObject o;
    o.values = {
        {"PLANE LATITUDE", 47.4502},
        {"PLANE LONGITUDE", -122.3088},
        {"PLANE ALTITUDE", 432.0},
        {"INDICATED ALTITUDE CALIBRATED", 432.0},
        {"PRESSURE ALTITUDE", 410.0},
        {"PLANE HEADING DEGREES TRUE", 163.0},
        {"PLANE HEADING DEGREES MAGNETIC", 148.0},
        {"PLANE PITCH DEGREES", 0.5},
        {"PLANE BANK DEGREES", 0.0},
        {"COM ACTIVE FREQUENCY:1", 119.9},
        {"COM ACTIVE FREQUENCY:2", 121.5},
        {"TRANSPONDER CODE:1", 1200.0},
        {"AIRSPEED INDICATED", 0.0},
        {"GROUND VELOCITY", 0.0},
        {"GROUND ALTITUDE", 427.0},
        {"PLANE ALT ABOVE GROUND", 5.0},
        {"PLANE ALT ABOVE GROUND MINUS CG", 0.0},
        {"DESIGN CRUISE ALT", 35000.0},
        {"ESTIMATED CRUISE SPEED", 450.0},
        {"DESIGN SPEED CLIMB", 280.0},
        {"DESIGN SPEED VS0", 110.0},
        {"DESIGN SPEED VS1", 125.0},
        {"DESIGN TAKEOFF SPEED", 150.0},
        {"TYPICAL DESCENT RATE", 1800.0},
        {"WING SPAN", 35.8},
        {"TIME OF DAY", 1.0},
        {"ZULU TIME", 45296.7},
        {"ZULU DAY OF WEEK", 3.0},
        {"ABSOLUTE TIME", 63840000000.0},
        {"CAMERA STATE", 2.0},
        {"SIM ON GROUND", 1.0},
        {"ATC HEAVY", 0.0},
        {"AMBIENT WIND DIRECTION", 270.0},
        {"AMBIENT WIND VELOCITY", 8.0},
        {"BAROMETER PRESSURE", 1013.25},
        {"STATIC CG TO GROUND", 9.5},
        {"STATIC PITCH", 1.2},
    };
    o.texts = {{"ATC TYPE", "BOEING"}, {"ATC MODEL", "B738"}};
    return o;
}

namespace {

// NaN and values at or below zero give 0, and values at or above 2^32-1 give the maximum; others
// truncate, so 150.7 gives 150 and -3 gives 0.
std::uint32_t to_u32(double v) {
    // !(v > 0) is also true for NaN, which a plain v <= 0 test would let through.
    if (!(v > 0)) return 0;
    if (v >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

}  // namespace

// The caller must supply at least init_position_size bytes. Unsigned fields are stored as doubles,
// so SIM ON GROUND 1 becomes 1.0.
void apply_init_position(const std::uint8_t* p, SimObject& o) {
    for (const auto& f : init_position_fields) {
        if (f.is_double) {
            double d;
            // memcpy because the record is packed and p may be unaligned.
            std::memcpy(&d, p, 8);
            o.values[f.simvar] = d;
            p += 8;
        } else {
            std::uint32_t u;
            std::memcpy(&u, p, 4);
            o.values[f.simvar] = u;
            p += 4;
        }
    }
}

void write_init_position(const SimObject& o, std::uint8_t* p) {
    for (const auto& f : init_position_fields) {
        const double v = value_or_zero(o, f.simvar);
        if (f.is_double) {
            std::memcpy(p, &v, 8);
            p += 8;
        } else {
            // Converted with to_u32, so a negative or NaN value is written as 0 and a large one
            // saturates.
            const std::uint32_t u = to_u32(v);
            std::memcpy(p, &u, 4);
            p += 4;
        }
    }
}

}  // namespace sim_standin
