/*
 * Declares the output record of one parking place, its keys in written order, and its conversion
 * from raw gate data.
 */
#pragma once
// The output form of one parking place.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/gate_data.hpp"

namespace tlvn_link::airport_output {

struct Gate {
    // The category from gate_category, not the raw type.
    std::uint32_t gateType = 0;
    // Text from parking_name_text, as is gateSuffix.
    std::string gateName;
    std::uint32_t gateNumber = 0;
    std::string gateSuffix;
    // Radius and both biases are copied from the record as they are.
    double radius = 0;
    double biasX = 0;
    double biasZ = 0;
    // True only when the raw orientation is 1.
    bool pushback = false;
    // Copied from the raw heading.
    float heading = 0;

    bool operator==(const Gate&) const = default;

    static constexpr std::string_view json_name = "Gate";
    static constexpr auto json_fields = std::tuple{
        json::field("gateType", &Gate::gateType),     json::field("gateName", &Gate::gateName),
        json::field("gateNumber", &Gate::gateNumber), json::field("gateSuffix", &Gate::gateSuffix),
        json::field("radius", &Gate::radius),         json::field("biasX", &Gate::biasX),
        json::field("biasZ", &Gate::biasZ),           json::field("pushback", &Gate::pushback),
        json::field("heading", &Gate::heading),
    };

    [[nodiscard]] static Gate from_raw(const sim_types::GateData& raw);
};

}  // namespace tlvn_link::airport_output
