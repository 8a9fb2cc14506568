/*
 * One leg of a departure, arrival or approach as the airport file carries it: numeric codes become
 * fixed texts, altitudes pass through to_feet, and the four role flags become booleans. from_raw
 * builds it from LegFields, which all three raw leg records share, so one converter serves every
 * procedure kind.
 */
#pragma once
// The output form of every procedure leg.

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/approach_leg_data.hpp"

namespace tlvn_link::airport_output {

struct ProcedureLeg {
    std::string legType;
    std::string fixICAO;
    std::string fixRegion;
    std::string fixType;
    std::string altDescription;
    // Filled through to_feet from the raw altitudes; as int32 it holds whole numbers only.
    std::int32_t alt1 = 0;
    std::int32_t alt2 = 0;
    float speedLimit = 0;
    double fixLatitude = 0;
    double fixLongitude = 0;
    // Each role flag is true only when the raw value is exactly 1, so 2 or -1 gives false, not
    // true.
    bool isIAF = false;
    bool isIF = false;
    bool isFAF = false;
    bool isMAP = false;

    // Compares every member, with floats and doubles compared exactly.
    bool operator==(const ProcedureLeg&) const = default;

    static constexpr std::string_view json_name = "ProcedureLeg";
    // Fourteen keys, one per member, each named as its member.
    static constexpr auto json_fields = std::tuple{
        json::field("legType", &ProcedureLeg::legType),
        json::field("fixICAO", &ProcedureLeg::fixICAO),
        json::field("fixRegion", &ProcedureLeg::fixRegion),
        json::field("fixType", &ProcedureLeg::fixType),
        json::field("altDescription", &ProcedureLeg::altDescription),
        json::field("alt1", &ProcedureLeg::alt1),
        json::field("alt2", &ProcedureLeg::alt2),
        json::field("speedLimit", &ProcedureLeg::speedLimit),
        json::field("fixLatitude", &ProcedureLeg::fixLatitude),
        json::field("fixLongitude", &ProcedureLeg::fixLongitude),
        json::field("isIAF", &ProcedureLeg::isIAF),
        json::field("isIF", &ProcedureLeg::isIF),
        json::field("isFAF", &ProcedureLeg::isFAF),
        json::field("isMAP", &ProcedureLeg::isMAP),
    };

    // Any of the three raw leg records: they share LegFields.
    [[nodiscard]] static ProcedureLeg from_raw(const sim_types::LegFields& raw);
};

}  // namespace tlvn_link::airport_output
