// The two facility definitions the bridge registers, assembled from their
// field groups.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace facility_test {

using Texts = std::vector<std::string>;

// Concatenates the parts in the order given and keeps duplicates; an empty part adds nothing, so
// join({}) is an empty list.
inline Texts join(std::initializer_list<Texts> parts) {
    Texts all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Fields come first, then the nested blocks, all between the OPEN and CLOSE texts; for example
// block("TAXI_NAME", {"NAME"}) gives three texts: OPEN TAXI_NAME, NAME, CLOSE TAXI_NAME.
inline Texts block(const std::string& name, const Texts& fields, const Texts& inner = {}) {
    return join({{"OPEN " + name}, fields, inner, {"CLOSE " + name}});
}

// The fourteen fields that every leg block lists, in this order, whatever the leg block is named.
inline const Texts kLegFields{"TYPE",      "FIX_ICAO",  "FIX_REGION",  "FIX_TYPE",     "APPROACH_ALT_DESC",
                              "ALTITUDE1", "ALTITUDE2", "SPEED_LIMIT", "FIX_LATITUDE", "FIX_LONGITUDE",
                              "IS_IAF",    "IS_IF",     "IS_FAF",      "IS_MAP"};
inline const Texts kPavementFields{"LENGTH", "WIDTH", "ENABLE"};
// The header fields of the airport block, given ahead of all of its child blocks.
inline const Texts kAirportFields{"LATITUDE",     "LONGITUDE", "ALTITUDE", "N_RUNWAYS", "N_STARTS", "N_TAXI_POINTS",
                                  "N_TAXI_PATHS", "NAME64",    "ICAO",     "REGION",    "MAGVAR"};
inline const Texts kRunwayFields{"LATITUDE",         "LONGITUDE",
                                 "ALTITUDE",         "HEADING",
                                 "LENGTH",           "WIDTH",
                                 "PATTERN_ALTITUDE", "SURFACE",
                                 "PRIMARY_NUMBER",   "PRIMARY_DESIGNATOR",
                                 "SECONDARY_NUMBER", "SECONDARY_DESIGNATOR",
                                 "PRIMARY_ILS_ICAO"};
// The six pavement block names, each filled with the three kPavementFields; only the full
// definition nests them inside RUNWAY.
inline const Texts kPavementBlocks{"PRIMARY_BLASTPAD",    "SECONDARY_BLASTPAD", "PRIMARY_THRESHOLD",
                                   "SECONDARY_THRESHOLD", "PRIMARY_OVERRUN",    "SECONDARY_OVERRUN"};

// A leg block has no children, so it is sixteen texts: OPEN, the fourteen leg fields, CLOSE.
inline Texts leg_block(const std::string& name) { return block(name, kLegFields); }

// An arrival or a departure has four fields, then one leg block of its own, then one enroute
// transition and one runway transition, and each of those two holds a leg block named
// APPROACH_LEG.
inline Texts procedure(const std::string& name) {
    return block(name, {"NAME", "N_ENROUTE_TRANSITIONS", "N_RUNWAY_TRANSITIONS", "N_APPROACH_LEGS"},
                 join({leg_block("APPROACH_LEG"),
                       block("ENROUTE_TRANSITION", {"NAME", "N_APPROACH_LEGS"}, leg_block("APPROACH_LEG")),
                       block("RUNWAY_TRANSITION", {"RUNWAY_NUMBER", "RUNWAY_DESIGNATOR", "N_APPROACH_LEGS"},
                             leg_block("APPROACH_LEG"))}));
}

// An approach has seven fields, then one transition that holds an APPROACH_LEG block, then a final
// leg block and a missed leg block, each under its own block name.
inline Texts approach() {
    return block("APPROACH",
                 {"TYPE", "SUFFIX", "RUNWAY_NUMBER", "RUNWAY_DESIGNATOR", "N_TRANSITIONS", "N_FINAL_APPROACH_LEGS",
                  "N_MISSED_APPROACH_LEGS"},
                 join({block("APPROACH_TRANSITION", {"NAME", "TYPE", "N_APPROACH_LEGS"}, leg_block("APPROACH_LEG")),
                       leg_block("FINAL_APPROACH_LEG"), leg_block("MISSED_APPROACH_LEG")}));
}

// full: the airport definition; otherwise the traffic one, which leaves out
// pavement, parking, taxiway names, taxi paths and taxi points.
inline Texts definition_texts(bool full) {
    // Each pass joins one more block onto the end, so the pavements follow kPavementBlocks order
    // at five texts each (OPEN, three fields, CLOSE), thirty texts in all.
    Texts pavements;
    for (const auto& name : kPavementBlocks) pavements = join({pavements, block(name, kPavementFields)});
    // Each part that the traffic definition leaves out becomes this empty list, and join drops it
    // without moving the rest.
    const Texts none;
    // The child order is fixed for both definitions: runway, the full-only parking, name and path
    // blocks, FREQUENCY, the full-only TAXI_POINT, START, approach, arrival, departure.
    return block("AIRPORT", kAirportFields,
                 join({block("RUNWAY", kRunwayFields, full ? pavements : none),
                       full ? block("TAXI_PARKING", {"TYPE", "NAME", "SUFFIX", "NUMBER", "ORIENTATION", "HEADING",
                                                     "RADIUS", "BIAS_X", "BIAS_Z"})
                            : none,
                       full ? block("TAXI_NAME", {"NAME"}) : none,
                       full ? block("TAXI_PATH", {"TYPE", "RUNWAY_NUMBER", "RUNWAY_DESIGNATOR", "START", "END",
                                                  "NAME_INDEX", "WIDTH"})
                            : none,
                       block("FREQUENCY", {"TYPE", "FREQUENCY", "NAME"}),
                       full ? block("TAXI_POINT", {"TYPE", "ORIENTATION", "BIAS_X", "BIAS_Z"}) : none,
                       block("START", {"LATITUDE", "LONGITUDE", "ALTITUDE", "NUMBER", "DESIGNATOR"}), approach(),
                       procedure("ARRIVAL"), procedure("DEPARTURE")}));
}

}  // namespace facility_test
