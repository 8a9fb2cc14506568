// Approaches, departures and arrivals of a generated airport.
#pragma once

#include <nlohmann/json.hpp>

#include "generator_random.hpp"

namespace sim_standin {

struct ProcedureSite {
    double latitude;
    double longitude;
    int runway_number;  // the runway every procedure serves
};

nlohmann::json generated_approaches(GeneratorRandom& random, const ProcedureSite& site);
// Departures and arrivals have the same shape.
nlohmann::json generated_procedures(GeneratorRandom& random, const ProcedureSite& site, const char* prefix);

}  // namespace sim_standin
