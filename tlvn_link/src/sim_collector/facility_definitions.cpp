/*
 * Builds the ordered text lines that tell the simulator which airport facility fields to send, and
 * adds them under a definition id one line at a time. Each block is written as "OPEN name", its
 * fields, its nested blocks and "CLOSE name", and definition_texts assembles the whole airport
 * tree from these blocks. The full variant adds runway pavement, parking, taxi names, taxi paths
 * and taxi points; the traffic variant leaves those out. Each variant is built once into a
 * function-local static and reused by its add function.
 */
#include "tlvn_link/sim_collector/facility_definitions.hpp"

#include <initializer_list>
#include <string_view>

namespace tlvn_link::sim_collector {
namespace {

using Texts = std::vector<std::string>;

// Keeps the parts in the order given; an empty part adds nothing, which is how the traffic variant
// drops whole blocks.
Texts join(std::initializer_list<Texts> parts) {
    Texts all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// "OPEN name", the fields, the nested blocks, "CLOSE name".
Texts block(std::string_view name, const Texts& fields, const Texts& inner = {}) {
    // For example, block("X", {"A"}) gives "OPEN X", "A", "CLOSE X"; inner blocks come after the
    // fields and before the close line.
    return join({{"OPEN " + std::string(name)}, fields, inner, {"CLOSE " + std::string(name)}});
}

// Every leg block kind asks for these same fourteen fields.
const Texts leg_fields{"TYPE",      "FIX_ICAO",  "FIX_REGION",  "FIX_TYPE",     "APPROACH_ALT_DESC",
                       "ALTITUDE1", "ALTITUDE2", "SPEED_LIMIT", "FIX_LATITUDE", "FIX_LONGITUDE",
                       "IS_IAF",    "IS_IF",     "IS_FAF",      "IS_MAP"};
const Texts pavement_fields{"LENGTH", "WIDTH", "ENABLE"};

Texts leg_block(std::string_view name) { return block(name, leg_fields); }

// The body shared by ARRIVAL and DEPARTURE.
Texts procedure_block(std::string_view name) {
    // Inside a procedure, its own legs come first, then the en-route transition and the runway
    // transition, each of which encloses its own legs.
    return block(name, {"NAME", "N_ENROUTE_TRANSITIONS", "N_RUNWAY_TRANSITIONS", "N_APPROACH_LEGS"},
                 join({leg_block("APPROACH_LEG"),
                       block("ENROUTE_TRANSITION", {"NAME", "N_APPROACH_LEGS"}, leg_block("APPROACH_LEG")),
                       block("RUNWAY_TRANSITION", {"RUNWAY_NUMBER", "RUNWAY_DESIGNATOR", "N_APPROACH_LEGS"},
                             leg_block("APPROACH_LEG"))}));
}

Texts approach_block() {
    return block("APPROACH",
                 {"TYPE", "SUFFIX", "RUNWAY_NUMBER", "RUNWAY_DESIGNATOR", "N_TRANSITIONS", "N_FINAL_APPROACH_LEGS",
                  "N_MISSED_APPROACH_LEGS"},
                 join({block("APPROACH_TRANSITION", {"NAME", "TYPE", "N_APPROACH_LEGS"}, leg_block("APPROACH_LEG")),
                       leg_block("FINAL_APPROACH_LEG"), leg_block("MISSED_APPROACH_LEG")}));
}

// Six blocks of OPEN, three fields and CLOSE, in this fixed order, which makes 30 lines in all.
Texts pavement_blocks() {
    Texts all;
    for (const char* name : {"PRIMARY_BLASTPAD", "SECONDARY_BLASTPAD", "PRIMARY_THRESHOLD", "SECONDARY_THRESHOLD",
                             "PRIMARY_OVERRUN", "SECONDARY_OVERRUN"})
        all = join({all, block(name, pavement_fields)});
    return all;
}

// One sequence for both definitions: the traffic airport keeps the AIRPORT
// header whole and leaves out the ground layout blocks.
Texts definition_texts(bool full) {
    // Stands in for each ground layout block when full is false. The RUNWAY block still keeps its
    // own fields and its OPEN and CLOSE lines.
    const Texts none;
    return block("AIRPORT",
                 {"LATITUDE", "LONGITUDE", "ALTITUDE", "N_RUNWAYS", "N_STARTS", "N_TAXI_POINTS", "N_TAXI_PATHS",
                  "NAME64", "ICAO", "REGION", "MAGVAR"},
                 join({block("RUNWAY",
                             {"LATITUDE", "LONGITUDE", "ALTITUDE", "HEADING", "LENGTH", "WIDTH", "PATTERN_ALTITUDE",
                              "SURFACE", "PRIMARY_NUMBER", "PRIMARY_DESIGNATOR", "SECONDARY_NUMBER",
                              "SECONDARY_DESIGNATOR", "PRIMARY_ILS_ICAO"},
                             full ? pavement_blocks() : none),
                       full ? block("TAXI_PARKING", {"TYPE", "NAME", "SUFFIX", "NUMBER", "ORIENTATION", "HEADING",
                                                     "RADIUS", "BIAS_X", "BIAS_Z"})
                            : none,
                       full ? block("TAXI_NAME", {"NAME"}) : none,
                       full ? block("TAXI_PATH", {"TYPE", "RUNWAY_NUMBER", "RUNWAY_DESIGNATOR", "START", "END",
                                                  "NAME_INDEX", "WIDTH"})
                            : none,
                       block("FREQUENCY", {"TYPE", "FREQUENCY", "NAME"}),
                       full ? block("TAXI_POINT", {"TYPE", "ORIENTATION", "BIAS_X", "BIAS_Z"}) : none,
                       block("START", {"LATITUDE", "LONGITUDE", "ALTITUDE", "NUMBER", "DESIGNATOR"}), approach_block(),
                       procedure_block("ARRIVAL"), procedure_block("DEPARTURE")}));
}

// Sends the lines in order and stops at the first failure, returning that error; lines sent before
// it stay added under define_id.
sc::Result<void> add_definition(sc::SimConnect& simconnect, std::uint32_t define_id, const Texts& texts) {
    for (const auto& text : texts) {
        auto added = simconnect.add_to_facility_definition(define_id, text);
        if (!added) return added;
    }
    return {};
}

}  // namespace

const std::vector<std::string>& airport_facility_definition_texts() {
    // Built on the first call only; the returned reference stays valid for the rest of the
    // program.
    static const Texts texts = definition_texts(true);
    return texts;
}

const std::vector<std::string>& traffic_facility_definition_texts() {
    static const Texts texts = definition_texts(false);
    return texts;
}

// The full texts go under AIRPORT_FACILITY_DEFINITION_ID; the traffic texts below go under their
// own id.
sc::Result<void> add_airport_facility_definition(sc::SimConnect& simconnect) {
    return add_definition(simconnect, AIRPORT_FACILITY_DEFINITION_ID, airport_facility_definition_texts());
}

sc::Result<void> add_traffic_facility_definition(sc::SimConnect& simconnect) {
    return add_definition(simconnect, TRAFFIC_FACILITY_DEFINITION_ID, traffic_facility_definition_texts());
}

}  // namespace tlvn_link::sim_collector
