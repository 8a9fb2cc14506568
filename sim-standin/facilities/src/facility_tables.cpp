/*
 * Holds the static tables that map definition names to facility blocks, to the places each block
 * may be opened and where its items sit in an airport dump, and to each field's wire type, width
 * and dump key. The parser checks every OPEN against the placement table and every field against
 * its block's group, and the message walk reads the placement and field entries the parser stored.
 * Each lookup is a linear scan for the first match, returning a pointer into static storage or
 * null when nothing matches.
 */
#include "facility_tables.hpp"

#include <algorithm>
#include <array>

#include <SimConnect.h>

namespace sim_standin::facility_tables {
namespace {

using enum FieldGroup;
using enum WireType;

// One entry per block name. Blocks sharing a group share one field list: the six runway pavement
// blocks all use the Pavement fields and facility type and differ only by key prefix, the three
// leg blocks share Leg but keep their own facility types, and DEPARTURE and ARRIVAL share
// Procedure likewise. Every child named in the placement table has an entry here, so an opened
// block always has non-null info.
constexpr std::array kBlocks{
    BlockInfo{"AIRPORT", Airport, SIMCONNECT_FACILITY_DATA_AIRPORT, ""},
    BlockInfo{"RUNWAY", Runway, SIMCONNECT_FACILITY_DATA_RUNWAY, ""},
    BlockInfo{"PRIMARY_BLASTPAD", Pavement, SIMCONNECT_FACILITY_DATA_PAVEMENT, "primary_blastpad_"},
    BlockInfo{"SECONDARY_BLASTPAD", Pavement, SIMCONNECT_FACILITY_DATA_PAVEMENT, "secondary_blastpad_"},
    BlockInfo{"PRIMARY_THRESHOLD", Pavement, SIMCONNECT_FACILITY_DATA_PAVEMENT, "primary_threshold_"},
    BlockInfo{"SECONDARY_THRESHOLD", Pavement, SIMCONNECT_FACILITY_DATA_PAVEMENT, "secondary_threshold_"},
    BlockInfo{"PRIMARY_OVERRUN", Pavement, SIMCONNECT_FACILITY_DATA_PAVEMENT, "primary_overrun_"},
    BlockInfo{"SECONDARY_OVERRUN", Pavement, SIMCONNECT_FACILITY_DATA_PAVEMENT, "secondary_overrun_"},
    BlockInfo{"START", Start, SIMCONNECT_FACILITY_DATA_START, ""},
    BlockInfo{"FREQUENCY", Frequency, SIMCONNECT_FACILITY_DATA_FREQUENCY, ""},
    BlockInfo{"TAXI_PARKING", Parking, SIMCONNECT_FACILITY_DATA_TAXI_PARKING, ""},
    BlockInfo{"TAXI_NAME", TaxiName, SIMCONNECT_FACILITY_DATA_TAXI_NAME, ""},
    BlockInfo{"TAXI_PATH", TaxiPath, SIMCONNECT_FACILITY_DATA_TAXI_PATH, ""},
    BlockInfo{"TAXI_POINT", TaxiPoint, SIMCONNECT_FACILITY_DATA_TAXI_POINT, ""},
    BlockInfo{"APPROACH", Approach, SIMCONNECT_FACILITY_DATA_APPROACH, ""},
    BlockInfo{"APPROACH_TRANSITION", ApproachTransition, SIMCONNECT_FACILITY_DATA_APPROACH_TRANSITION, ""},
    BlockInfo{"APPROACH_LEG", Leg, SIMCONNECT_FACILITY_DATA_APPROACH_LEG, ""},
    BlockInfo{"FINAL_APPROACH_LEG", Leg, SIMCONNECT_FACILITY_DATA_FINAL_APPROACH_LEG, ""},
    BlockInfo{"MISSED_APPROACH_LEG", Leg, SIMCONNECT_FACILITY_DATA_MISSED_APPROACH_LEG, ""},
    BlockInfo{"DEPARTURE", Procedure, SIMCONNECT_FACILITY_DATA_DEPARTURE, ""},
    BlockInfo{"ARRIVAL", Procedure, SIMCONNECT_FACILITY_DATA_ARRIVAL, ""},
    BlockInfo{"RUNWAY_TRANSITION", RunwayTransition, SIMCONNECT_FACILITY_DATA_RUNWAY_TRANSITION, ""},
    BlockInfo{"ENROUTE_TRANSITION", EnrouteTransition, SIMCONNECT_FACILITY_DATA_ENROUTE_TRANSITION, ""},
};

using enum ItemSource;

// The airport's lists sit beside its header in the dump, so AIRPORT is a
// member whose children read from the document itself.
constexpr std::array kChildren{
    ChildPlacement{"", "AIRPORT", Member, "airport"},
    ChildPlacement{"AIRPORT", "RUNWAY", List, "runways"},
    ChildPlacement{"AIRPORT", "START", List, "starts"},
    ChildPlacement{"AIRPORT", "FREQUENCY", List, "frequencies"},
    ChildPlacement{"AIRPORT", "TAXI_PARKING", List, "gates"},
    ChildPlacement{"AIRPORT", "TAXI_NAME", List, "taxi_names"},
    ChildPlacement{"AIRPORT", "TAXI_PATH", List, "taxi_paths"},
    ChildPlacement{"AIRPORT", "TAXI_POINT", List, "taxi_points"},
    ChildPlacement{"AIRPORT", "APPROACH", List, "approaches"},
    ChildPlacement{"AIRPORT", "ARRIVAL", List, "stars"},
    ChildPlacement{"AIRPORT", "DEPARTURE", List, "sids"},
    ChildPlacement{"RUNWAY", "PRIMARY_BLASTPAD", Inline, ""},
    ChildPlacement{"RUNWAY", "SECONDARY_BLASTPAD", Inline, ""},
    ChildPlacement{"RUNWAY", "PRIMARY_THRESHOLD", Inline, ""},
    ChildPlacement{"RUNWAY", "SECONDARY_THRESHOLD", Inline, ""},
    ChildPlacement{"RUNWAY", "PRIMARY_OVERRUN", Inline, ""},
    ChildPlacement{"RUNWAY", "SECONDARY_OVERRUN", Inline, ""},
    ChildPlacement{"APPROACH", "APPROACH_TRANSITION", List, "approach_transitions"},
    ChildPlacement{"APPROACH", "FINAL_APPROACH_LEG", List, "final_legs"},
    ChildPlacement{"APPROACH", "MISSED_APPROACH_LEG", List, "missed_legs"},
    ChildPlacement{"APPROACH_TRANSITION", "APPROACH_LEG", List, "legs"},
    ChildPlacement{"ENROUTE_TRANSITION", "APPROACH_LEG", List, "legs"},
    ChildPlacement{"RUNWAY_TRANSITION", "APPROACH_LEG", List, "legs"},
    ChildPlacement{"ARRIVAL", "APPROACH_LEG", List, "approach_legs"},
    ChildPlacement{"ARRIVAL", "ENROUTE_TRANSITION", List, "enroute_transitions"},
    ChildPlacement{"ARRIVAL", "RUNWAY_TRANSITION", List, "runway_transitions"},
    ChildPlacement{"DEPARTURE", "APPROACH_LEG", List, "approach_legs"},
    ChildPlacement{"DEPARTURE", "ENROUTE_TRANSITION", List, "enroute_transitions"},
    ChildPlacement{"DEPARTURE", "RUNWAY_TRANSITION", List, "runway_transitions"},
};

// Field names repeat across groups (LATITUDE is in three), so a field is found by group and name
// together. The size is the wire width: 8 for F64, 4 for the 32-bit types, and for Text the fixed
// width passed to the text writer, to which longer text is cut, e.g. 64 for an airport's NAME64.
// Dump keys need not echo the name: a frequency's TYPE reads "frequency_type" and N_RUNWAYS reads
// "num_runways". Record field order follows the order fields are added to a definition, not this
// table.
constexpr std::array kFields{
    FieldInfo{Airport, "LATITUDE", F64, 8, "latitude"},
    FieldInfo{Airport, "LONGITUDE", F64, 8, "longitude"},
    FieldInfo{Airport, "ALTITUDE", F64, 8, "altitude"},
    FieldInfo{Airport, "N_RUNWAYS", I32, 4, "num_runways"},
    FieldInfo{Airport, "N_STARTS", I32, 4, "num_starts"},
    FieldInfo{Airport, "N_TAXI_POINTS", I32, 4, "num_taxi_points"},
    FieldInfo{Airport, "N_TAXI_PATHS", I32, 4, "num_taxi_paths"},
    FieldInfo{Airport, "NAME64", Text, 64, "name64"},
    FieldInfo{Airport, "ICAO", Text, 8, "icao"},
    FieldInfo{Airport, "REGION", Text, 8, "region"},
    FieldInfo{Airport, "MAGVAR", F32, 4, "magvar"},

    FieldInfo{Runway, "LATITUDE", F64, 8, "latitude"},
    FieldInfo{Runway, "LONGITUDE", F64, 8, "longitude"},
    FieldInfo{Runway, "ALTITUDE", F64, 8, "altitude"},
    FieldInfo{Runway, "HEADING", F32, 4, "heading"},
    FieldInfo{Runway, "LENGTH", F32, 4, "length"},
    FieldInfo{Runway, "WIDTH", F32, 4, "width"},
    FieldInfo{Runway, "PATTERN_ALTITUDE", F32, 4, "pattern_altitude"},
    FieldInfo{Runway, "SURFACE", I32, 4, "surface"},
    FieldInfo{Runway, "PRIMARY_NUMBER", I32, 4, "primary_number"},
    FieldInfo{Runway, "PRIMARY_DESIGNATOR", I32, 4, "primary_designator"},
    FieldInfo{Runway, "SECONDARY_NUMBER", I32, 4, "secondary_number"},
    FieldInfo{Runway, "SECONDARY_DESIGNATOR", I32, 4, "secondary_designator"},
    FieldInfo{Runway, "PRIMARY_ILS_ICAO", Text, 8, "primary_ils_icao"},

    FieldInfo{Pavement, "LENGTH", F32, 4, "length"},
    FieldInfo{Pavement, "WIDTH", F32, 4, "width"},
    FieldInfo{Pavement, "ENABLE", I32, 4, "enable"},

    FieldInfo{Start, "LATITUDE", F64, 8, "latitude"},
    FieldInfo{Start, "LONGITUDE", F64, 8, "longitude"},
    FieldInfo{Start, "ALTITUDE", F64, 8, "altitude"},
    FieldInfo{Start, "NUMBER", I32, 4, "number"},
    FieldInfo{Start, "DESIGNATOR", I32, 4, "designator"},

    FieldInfo{Frequency, "TYPE", U32, 4, "frequency_type"},
    FieldInfo{Frequency, "FREQUENCY", I32, 4, "frequency"},
    FieldInfo{Frequency, "NAME", Text, 64, "name"},

    FieldInfo{Parking, "TYPE", U32, 4, "gate_type"},
    FieldInfo{Parking, "NAME", U32, 4, "name"},
    FieldInfo{Parking, "SUFFIX", U32, 4, "suffix"},
    FieldInfo{Parking, "NUMBER", U32, 4, "number"},
    FieldInfo{Parking, "ORIENTATION", I32, 4, "orientation"},
    FieldInfo{Parking, "HEADING", F32, 4, "heading"},
    FieldInfo{Parking, "RADIUS", F32, 4, "radius"},
    FieldInfo{Parking, "BIAS_X", F32, 4, "bias_x"},
    FieldInfo{Parking, "BIAS_Z", F32, 4, "bias_z"},

    FieldInfo{TaxiName, "NAME", Text, 32, "name"},

    FieldInfo{TaxiPath, "TYPE", U32, 4, "path_type"},
    FieldInfo{TaxiPath, "RUNWAY_NUMBER", I32, 4, "runway_number"},
    FieldInfo{TaxiPath, "RUNWAY_DESIGNATOR", I32, 4, "runway_designator"},
    FieldInfo{TaxiPath, "START", U32, 4, "start"},
    FieldInfo{TaxiPath, "END", U32, 4, "end"},
    FieldInfo{TaxiPath, "NAME_INDEX", U32, 4, "name_index"},
    FieldInfo{TaxiPath, "WIDTH", F32, 4, "path_width"},

    FieldInfo{TaxiPoint, "TYPE", U32, 4, "point_type"},
    FieldInfo{TaxiPoint, "ORIENTATION", U32, 4, "orientation"},
    FieldInfo{TaxiPoint, "BIAS_X", F32, 4, "bias_x"},
    FieldInfo{TaxiPoint, "BIAS_Z", F32, 4, "bias_z"},

    FieldInfo{Approach, "TYPE", I32, 4, "approach_type"},
    FieldInfo{Approach, "SUFFIX", U32, 4, "approach_suffix"},
    FieldInfo{Approach, "RUNWAY_NUMBER", I32, 4, "runway_number"},
    FieldInfo{Approach, "RUNWAY_DESIGNATOR", I32, 4, "runway_designator"},
    FieldInfo{Approach, "N_TRANSITIONS", I32, 4, "number_transitions"},
    FieldInfo{Approach, "N_FINAL_APPROACH_LEGS", I32, 4, "number_final_legs"},
    FieldInfo{Approach, "N_MISSED_APPROACH_LEGS", I32, 4, "number_missed_legs"},

    FieldInfo{ApproachTransition, "NAME", Text, 8, "name"},
    FieldInfo{ApproachTransition, "TYPE", I32, 4, "approach_type"},
    FieldInfo{ApproachTransition, "N_APPROACH_LEGS", U32, 4, "n_approach_legs"},

    FieldInfo{EnrouteTransition, "NAME", Text, 8, "name"},
    FieldInfo{EnrouteTransition, "N_APPROACH_LEGS", U32, 4, "n_approach_legs"},

    FieldInfo{RunwayTransition, "RUNWAY_NUMBER", I32, 4, "runway_number"},
    FieldInfo{RunwayTransition, "RUNWAY_DESIGNATOR", I32, 4, "runway_designator"},
    FieldInfo{RunwayTransition, "N_APPROACH_LEGS", U32, 4, "n_approach_legs"},

    FieldInfo{Procedure, "NAME", Text, 8, "name"},
    FieldInfo{Procedure, "N_ENROUTE_TRANSITIONS", I32, 4, "number_enroute_transitions"},
    FieldInfo{Procedure, "N_RUNWAY_TRANSITIONS", I32, 4, "number_runway_transitions"},
    FieldInfo{Procedure, "N_APPROACH_LEGS", I32, 4, "number_approach_legs"},

    FieldInfo{Leg, "TYPE", I32, 4, "leg_type"},
    FieldInfo{Leg, "FIX_ICAO", Text, 8, "fix_icao"},
    FieldInfo{Leg, "FIX_REGION", Text, 8, "fix_region"},
    FieldInfo{Leg, "FIX_TYPE", I32, 4, "fix_type"},
    FieldInfo{Leg, "APPROACH_ALT_DESC", I32, 4, "approach_alt_desc"},
    FieldInfo{Leg, "ALTITUDE1", F32, 4, "altitude1"},
    FieldInfo{Leg, "ALTITUDE2", F32, 4, "altitude2"},
    FieldInfo{Leg, "SPEED_LIMIT", F32, 4, "speed_limit"},
    FieldInfo{Leg, "FIX_LATITUDE", F64, 8, "fix_latitude"},
    FieldInfo{Leg, "FIX_LONGITUDE", F64, 8, "fix_longitude"},
    FieldInfo{Leg, "IS_IAF", I32, 4, "is_iaf"},
    FieldInfo{Leg, "IS_IF", I32, 4, "is_if"},
    FieldInfo{Leg, "IS_FAF", I32, 4, "is_faf"},
    FieldInfo{Leg, "IS_MAP", I32, 4, "is_map"},
};

// Serves all three arrays; since they are namespace-scope constexpr arrays, the returned pointer
// stays valid for the whole program and may be stored, as the definition tree does.
template <typename Table, typename Pred>
const auto* find_in(const Table& table, Pred pred) {
    const auto it = std::ranges::find_if(table, pred);
    // Comparing with end() first keeps the end iterator from being dereferenced when no entry
    // matches.
    return it == table.end() ? nullptr : &*it;
}

}  // namespace

// Exact, case-sensitive match on the block name; an unknown name gives null.
const BlockInfo* find_block(std::string_view name) {
    return find_in(kBlocks, [&](const BlockInfo& b) { return b.name == name; });
}

// Matches the parent and child pair, so one child may sit under several parents with different
// keys, e.g. APPROACH_LEG reads "legs" under APPROACH_TRANSITION but "approach_legs" under
// ARRIVAL. An empty parent means the root, where only AIRPORT is listed; a pair not in the table,
// such as AIRPORT with APPROACH_LEG, gives null and the OPEN fails.
const ChildPlacement* find_child(std::string_view parent, std::string_view child) {
    return find_in(kChildren, [&](const ChildPlacement& c) { return c.parent == parent && c.child == child; });
}

// Looks up by the block's group rather than its name, so PRIMARY_OVERRUN and SECONDARY_BLASTPAD
// both accept LENGTH, WIDTH and ENABLE; a name from another group, such as HEADING in a pavement
// block, gives null.
const FieldInfo* find_field(FieldGroup group, std::string_view name) {
    return find_in(kFields, [&](const FieldInfo& f) { return f.group == group && f.name == name; });
}

}  // namespace sim_standin::facility_tables
