#include "tlvn_link/sim_types/ai_craft_data.hpp"

#include <array>

#include "tlvn_link/json/json.hpp"

namespace tlvn_link::sim_types {
namespace {

struct Variable {
    std::string_view name;
    std::string_view units;
};

constexpr auto variables = std::to_array<Variable>({
    {"PLANE LATITUDE", "degrees"},
    {"PLANE LONGITUDE", "degrees"},
    {"PLANE HEADING DEGREES TRUE", "degrees"},
    {"PLANE ALTITUDE", "feet"},
    {"PLANE PITCH DEGREES", "degrees"},
    {"WING SPAN", "meters"},
    {"STATIC CG TO GROUND", "feet"},
    {"STATIC PITCH", "degrees"},
});

}  // namespace

sc::Result<void> request_ai_craft_data(sc::SimConnect& simconnect, bool& ai_definition_added, std::uint32_t request_id,
                                       std::uint32_t object_id) {
    if (!ai_definition_added) {
        for (const Variable& v : variables) {
            if (auto added = simconnect.add_to_data_definition(AI_AIRCRAFT_DEFINITION_ID, v.name, v.units,
                                                               sc::DataType::Float64);
                !added) {
                return added;
            }
        }
        ai_definition_added = true;
    }
    return simconnect.request_data_on_sim_object(request_id, AI_AIRCRAFT_DEFINITION_ID, sc::Period::Once, 0, 0,
                                                 object_id);
}

std::string AiCraftData::serialize() const { return json::write(*this); }

}  // namespace tlvn_link::sim_types
