/*
 * Builds the JSON approach, departure and arrival lists of a generated airport in the shape the
 * facility tables read: keys such as "approach_transitions", "final_legs" and "legs" match the
 * child placements, and each count field matches the length of the list built beside it. All
 * random values come from the shared GeneratorRandom, so the output for a seed depends on the
 * exact order of draws.
 */
#include "generated_procedures.hpp"

#include <string>

namespace sim_standin {
namespace {

using nlohmann::json;

// Each leg takes five draws in a fixed order, since braced initializers evaluate left to right;
// adding or moving a random field shifts every later value for the same seed. A leg without a fix
// also gets an empty region and a zero fix type.
json leg(GeneratorRandom& random, const ProcedureSite& site, const std::string& fix, int leg_type) {
    return {{"leg_type", leg_type},
            {"fix_icao", fix},
            {"fix_region", fix.empty() ? "" : "ZZ"},
            {"fix_type", fix.empty() ? 0 : 'W'},
            {"approach_alt_desc", static_cast<int>(random.below(4))},
            {"altitude1", random.around(1200.0, 600.0)},
            {"altitude2", 0.0},
            {"speed_limit", random.below(2) ? 210.0 : 0.0},
            {"fix_latitude", random.around(site.latitude, 0.3)},
            {"fix_longitude", random.around(site.longitude, 0.3)},
            {"is_iaf", 0},
            {"is_if", 0},
            {"is_faf", 0},
            {"is_map", 0}};
}

// Fixes are named from a prefix and a running number; the last leg of every
// list has no fix, as a heading or altitude leg would.
json legs(GeneratorRandom& random, const ProcedureSite& site, const std::string& prefix, int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) {
        const bool last = i + 1 == count;
        // Example: prefix "A0F" and count 3 give fixes "A0F1", "A0F2" and "" with leg types 15, 15
        // and 6; a count of 1 gives only the fixless leg.
        list.push_back(leg(random, site, last ? "" : prefix + std::to_string(i + 1), last ? 6 : 15));
    }
    return list;
}

}  // namespace

json generated_approaches(GeneratorRandom& random, const ProcedureSite& site) {
    json approaches = json::array();
    // Two approaches, each with transitions "TRa0" and "TRa1" of two legs each, three final and
    // two missed legs; the transitions draw first, then the final, then the missed legs.
    for (int a = 0; a < 2; ++a) {
        const std::string tag = std::string("A").append(std::to_string(a));
        json transitions = json::array();
        for (int t = 0; t < 2; ++t) {
            const std::string name = std::string("TR").append(std::to_string(a)).append(std::to_string(t));
            transitions.push_back(
                {{"name", name}, {"approach_type", 1}, {"n_approach_legs", 2}, {"legs", legs(random, site, name, 2)}});
        }
        json approach = {{"approach_type", a == 0 ? 4 : 10},
                         {"approach_suffix", a == 0 ? 0 : 'Z'},
                         {"runway_number", site.runway_number},
                         {"runway_designator", 0},
                         {"number_transitions", 2},
                         {"number_final_legs", 3},
                         {"number_missed_legs", 2},
                         {"approach_transitions", std::move(transitions)},
                         {"final_legs", legs(random, site, tag + "F", 3)},
                         {"missed_legs", legs(random, site, tag + "M", 2)}};
        approaches.push_back(std::move(approach));
    }
    return approaches;
}

json generated_procedures(GeneratorRandom& random, const ProcedureSite& site, const char* prefix) {
    json procedures = json::array();
    for (int p = 0; p < 2; ++p) {
        // Example: prefix "D" gives "D1Z" and "D2Z", each with enroute transition "D1ZE" whose
        // legs are "D1ZE1" and a fixless one, one runway transition whose single leg has no fix,
        // and approach legs "D1Z1" and a fixless one.
        const std::string name = std::string(prefix) + std::to_string(p + 1) + "Z";
        json enroute = json::array();
        enroute.push_back({{"name", name + "E"}, {"n_approach_legs", 2}, {"legs", legs(random, site, name + "E", 2)}});
        json runway = json::array();
        runway.push_back({{"runway_number", site.runway_number},
                          {"runway_designator", 0},
                          {"n_approach_legs", 1},
                          {"legs", legs(random, site, name + "R", 1)}});
        procedures.push_back({{"name", name},
                              {"number_enroute_transitions", 1},
                              {"number_runway_transitions", 1},
                              {"number_approach_legs", 2},
                              {"enroute_transitions", std::move(enroute)},
                              {"runway_transitions", std::move(runway)},
                              {"approach_legs", legs(random, site, name, 2)}});
    }
    return procedures;
}

}  // namespace sim_standin
