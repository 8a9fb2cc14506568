#include "facility_tables.hpp"

#include <algorithm>
#include <array>

namespace sim_standin::facility_tables {
namespace {

using enum FieldGroup;
using enum WireType;

constexpr std::array kBlocks{
    BlockSpec{"AIRPORT", Airport, 0, ""},
    BlockSpec{"RUNWAY", Runway, 1, ""},
    BlockSpec{"PRIMARY_BLASTPAD", Pavement, 23, "primary_blastpad_"},
    BlockSpec{"SECONDARY_BLASTPAD", Pavement, 23, "secondary_blastpad_"},
    BlockSpec{"PRIMARY_THRESHOLD", Pavement, 23, "primary_threshold_"},
    BlockSpec{"SECONDARY_THRESHOLD", Pavement, 23, "secondary_threshold_"},
    BlockSpec{"PRIMARY_OVERRUN", Pavement, 23, "primary_overrun_"},
    BlockSpec{"SECONDARY_OVERRUN", Pavement, 23, "secondary_overrun_"},
    BlockSpec{"START", Start, 2, ""},
    BlockSpec{"FREQUENCY", Frequency, 3, ""},
    BlockSpec{"TAXI_PARKING", Parking, 15, ""},
    BlockSpec{"TAXI_NAME", TaxiName, 17, ""},
    BlockSpec{"TAXI_PATH", TaxiPath, 16, ""},
    BlockSpec{"TAXI_POINT", TaxiPoint, 14, ""},
    BlockSpec{"APPROACH", Approach, 5, ""},
    BlockSpec{"APPROACH_TRANSITION", ApproachTransition, 6, ""},
    BlockSpec{"APPROACH_LEG", Leg, 7, ""},
    BlockSpec{"FINAL_APPROACH_LEG", Leg, 8, ""},
    BlockSpec{"MISSED_APPROACH_LEG", Leg, 9, ""},
    BlockSpec{"DEPARTURE", Procedure, 10, ""},
    BlockSpec{"ARRIVAL", Procedure, 11, ""},
    BlockSpec{"RUNWAY_TRANSITION", RunwayTransition, 12, ""},
    BlockSpec{"ENROUTE_TRANSITION", EnrouteTransition, 13, ""},
};

using enum ItemSource;

// The airport's lists sit beside its header in the dump, so AIRPORT is a
// member whose children read from the document itself.
constexpr std::array kChildren{
    ChildSpec{"", "AIRPORT", Member, "airport"},
    ChildSpec{"AIRPORT", "RUNWAY", List, "runways"},
    ChildSpec{"AIRPORT", "START", List, "starts"},
    ChildSpec{"AIRPORT", "FREQUENCY", List, "frequencies"},
    ChildSpec{"AIRPORT", "TAXI_PARKING", List, "gates"},
    ChildSpec{"AIRPORT", "TAXI_NAME", List, "taxi_names"},
    ChildSpec{"AIRPORT", "TAXI_PATH", List, "taxi_paths"},
    ChildSpec{"AIRPORT", "TAXI_POINT", List, "taxi_points"},
    ChildSpec{"AIRPORT", "APPROACH", List, "approaches"},
    ChildSpec{"AIRPORT", "ARRIVAL", List, "stars"},
    ChildSpec{"AIRPORT", "DEPARTURE", List, "sids"},
    ChildSpec{"RUNWAY", "PRIMARY_BLASTPAD", Inline, ""},
    ChildSpec{"RUNWAY", "SECONDARY_BLASTPAD", Inline, ""},
    ChildSpec{"RUNWAY", "PRIMARY_THRESHOLD", Inline, ""},
    ChildSpec{"RUNWAY", "SECONDARY_THRESHOLD", Inline, ""},
    ChildSpec{"RUNWAY", "PRIMARY_OVERRUN", Inline, ""},
    ChildSpec{"RUNWAY", "SECONDARY_OVERRUN", Inline, ""},
    ChildSpec{"APPROACH", "APPROACH_TRANSITION", List, "approach_transitions"},
    ChildSpec{"APPROACH", "FINAL_APPROACH_LEG", List, "final_legs"},
    ChildSpec{"APPROACH", "MISSED_APPROACH_LEG", List, "missed_legs"},
    ChildSpec{"APPROACH_TRANSITION", "APPROACH_LEG", List, "legs"},
    ChildSpec{"ENROUTE_TRANSITION", "APPROACH_LEG", List, "legs"},
    ChildSpec{"RUNWAY_TRANSITION", "APPROACH_LEG", List, "legs"},
    ChildSpec{"ARRIVAL", "APPROACH_LEG", List, "approach_legs"},
    ChildSpec{"ARRIVAL", "ENROUTE_TRANSITION", List, "enroute_transitions"},
    ChildSpec{"ARRIVAL", "RUNWAY_TRANSITION", List, "runway_transitions"},
    ChildSpec{"DEPARTURE", "APPROACH_LEG", List, "approach_legs"},
    ChildSpec{"DEPARTURE", "ENROUTE_TRANSITION", List, "enroute_transitions"},
    ChildSpec{"DEPARTURE", "RUNWAY_TRANSITION", List, "runway_transitions"},
};

constexpr std::array kFields{
    FieldSpec{Airport, "LATITUDE", F64, 8, "latitude"},
    FieldSpec{Airport, "LONGITUDE", F64, 8, "longitude"},
    FieldSpec{Airport, "ALTITUDE", F64, 8, "altitude"},
    FieldSpec{Airport, "N_RUNWAYS", I32, 4, "num_runways"},
    FieldSpec{Airport, "N_STARTS", I32, 4, "num_starts"},
    FieldSpec{Airport, "N_TAXI_POINTS", I32, 4, "num_taxi_points"},
    FieldSpec{Airport, "N_TAXI_PATHS", I32, 4, "num_taxi_paths"},
    FieldSpec{Airport, "NAME64", Text, 64, "name64"},
    FieldSpec{Airport, "ICAO", Text, 8, "icao"},
    FieldSpec{Airport, "REGION", Text, 8, "region"},
    FieldSpec{Airport, "MAGVAR", F32, 4, "magvar"},

    FieldSpec{Runway, "LATITUDE", F64, 8, "latitude"},
    FieldSpec{Runway, "LONGITUDE", F64, 8, "longitude"},
    FieldSpec{Runway, "ALTITUDE", F64, 8, "altitude"},
    FieldSpec{Runway, "HEADING", F32, 4, "heading"},
    FieldSpec{Runway, "LENGTH", F32, 4, "length"},
    FieldSpec{Runway, "WIDTH", F32, 4, "width"},
    FieldSpec{Runway, "PATTERN_ALTITUDE", F32, 4, "pattern_altitude"},
    FieldSpec{Runway, "SURFACE", I32, 4, "surface"},
    FieldSpec{Runway, "PRIMARY_NUMBER", I32, 4, "primary_number"},
    FieldSpec{Runway, "PRIMARY_DESIGNATOR", I32, 4, "primary_designator"},
    FieldSpec{Runway, "SECONDARY_NUMBER", I32, 4, "secondary_number"},
    FieldSpec{Runway, "SECONDARY_DESIGNATOR", I32, 4, "secondary_designator"},
    FieldSpec{Runway, "PRIMARY_ILS_ICAO", Text, 8, "primary_ils_icao"},

    FieldSpec{Pavement, "LENGTH", F32, 4, "length"},
    FieldSpec{Pavement, "WIDTH", F32, 4, "width"},
    FieldSpec{Pavement, "ENABLE", I32, 4, "enable"},

    FieldSpec{Start, "LATITUDE", F64, 8, "latitude"},
    FieldSpec{Start, "LONGITUDE", F64, 8, "longitude"},
    FieldSpec{Start, "ALTITUDE", F64, 8, "altitude"},
    FieldSpec{Start, "NUMBER", I32, 4, "number"},
    FieldSpec{Start, "DESIGNATOR", I32, 4, "designator"},

    FieldSpec{Frequency, "TYPE", U32, 4, "frequency_type"},
    FieldSpec{Frequency, "FREQUENCY", I32, 4, "frequency"},
    FieldSpec{Frequency, "NAME", Text, 64, "name"},

    FieldSpec{Parking, "TYPE", U32, 4, "gate_type"},
    FieldSpec{Parking, "NAME", U32, 4, "name"},
    FieldSpec{Parking, "SUFFIX", U32, 4, "suffix"},
    FieldSpec{Parking, "NUMBER", U32, 4, "number"},
    FieldSpec{Parking, "ORIENTATION", I32, 4, "orientation"},
    FieldSpec{Parking, "HEADING", F32, 4, "heading"},
    FieldSpec{Parking, "RADIUS", F32, 4, "radius"},
    FieldSpec{Parking, "BIAS_X", F32, 4, "bias_x"},
    FieldSpec{Parking, "BIAS_Z", F32, 4, "bias_z"},

    FieldSpec{TaxiName, "NAME", Text, 32, "name"},

    FieldSpec{TaxiPath, "TYPE", U32, 4, "path_type"},
    FieldSpec{TaxiPath, "RUNWAY_NUMBER", I32, 4, "runway_number"},
    FieldSpec{TaxiPath, "RUNWAY_DESIGNATOR", I32, 4, "runway_designator"},
    FieldSpec{TaxiPath, "START", U32, 4, "start"},
    FieldSpec{TaxiPath, "END", U32, 4, "end"},
    FieldSpec{TaxiPath, "NAME_INDEX", U32, 4, "name_index"},
    FieldSpec{TaxiPath, "WIDTH", F32, 4, "path_width"},

    FieldSpec{TaxiPoint, "TYPE", U32, 4, "point_type"},
    FieldSpec{TaxiPoint, "ORIENTATION", U32, 4, "orientation"},
    FieldSpec{TaxiPoint, "BIAS_X", F32, 4, "bias_x"},
    FieldSpec{TaxiPoint, "BIAS_Z", F32, 4, "bias_z"},

    FieldSpec{Approach, "TYPE", I32, 4, "approach_type"},
    FieldSpec{Approach, "SUFFIX", U32, 4, "approach_suffix"},
    FieldSpec{Approach, "RUNWAY_NUMBER", I32, 4, "runway_number"},
    FieldSpec{Approach, "RUNWAY_DESIGNATOR", I32, 4, "runway_designator"},
    FieldSpec{Approach, "N_TRANSITIONS", I32, 4, "number_transitions"},
    FieldSpec{Approach, "N_FINAL_APPROACH_LEGS", I32, 4, "number_final_legs"},
    FieldSpec{Approach, "N_MISSED_APPROACH_LEGS", I32, 4, "number_missed_legs"},

    FieldSpec{ApproachTransition, "NAME", Text, 8, "name"},
    FieldSpec{ApproachTransition, "TYPE", I32, 4, "approach_type"},
    FieldSpec{ApproachTransition, "N_APPROACH_LEGS", U32, 4, "n_approach_legs"},

    FieldSpec{EnrouteTransition, "NAME", Text, 8, "name"},
    FieldSpec{EnrouteTransition, "N_APPROACH_LEGS", U32, 4, "n_approach_legs"},

    FieldSpec{RunwayTransition, "RUNWAY_NUMBER", I32, 4, "runway_number"},
    FieldSpec{RunwayTransition, "RUNWAY_DESIGNATOR", I32, 4, "runway_designator"},
    FieldSpec{RunwayTransition, "N_APPROACH_LEGS", U32, 4, "n_approach_legs"},

    FieldSpec{Procedure, "NAME", Text, 8, "name"},
    FieldSpec{Procedure, "N_ENROUTE_TRANSITIONS", I32, 4, "number_enroute_transitions"},
    FieldSpec{Procedure, "N_RUNWAY_TRANSITIONS", I32, 4, "number_runway_transitions"},
    FieldSpec{Procedure, "N_APPROACH_LEGS", I32, 4, "number_approach_legs"},

    FieldSpec{Leg, "TYPE", I32, 4, "leg_type"},
    FieldSpec{Leg, "FIX_ICAO", Text, 8, "fix_icao"},
    FieldSpec{Leg, "FIX_REGION", Text, 8, "fix_region"},
    FieldSpec{Leg, "FIX_TYPE", I32, 4, "fix_type"},
    FieldSpec{Leg, "APPROACH_ALT_DESC", I32, 4, "approach_alt_desc"},
    FieldSpec{Leg, "ALTITUDE1", F32, 4, "altitude1"},
    FieldSpec{Leg, "ALTITUDE2", F32, 4, "altitude2"},
    FieldSpec{Leg, "SPEED_LIMIT", F32, 4, "speed_limit"},
    FieldSpec{Leg, "FIX_LATITUDE", F64, 8, "fix_latitude"},
    FieldSpec{Leg, "FIX_LONGITUDE", F64, 8, "fix_longitude"},
    FieldSpec{Leg, "IS_IAF", I32, 4, "is_iaf"},
    FieldSpec{Leg, "IS_IF", I32, 4, "is_if"},
    FieldSpec{Leg, "IS_FAF", I32, 4, "is_faf"},
    FieldSpec{Leg, "IS_MAP", I32, 4, "is_map"},
};

template <typename Table, typename Pred>
const auto* find_in(const Table& table, Pred pred) {
    const auto it = std::ranges::find_if(table, pred);
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

const BlockSpec* find_block(std::string_view name) {
    return find_in(kBlocks, [&](const BlockSpec& b) { return b.name == name; });
}

const ChildSpec* find_child(std::string_view parent, std::string_view child) {
    return find_in(kChildren, [&](const ChildSpec& c) { return c.parent == parent && c.child == child; });
}

const FieldSpec* find_field(FieldGroup group, std::string_view name) {
    return find_in(kFields, [&](const FieldSpec& f) { return f.group == group && f.name == name; });
}

}  // namespace sim_standin::facility_tables
