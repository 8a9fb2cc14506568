/*
 * One landing direction of a runway as the airport file carries it. pair_from_raw turns one raw
 * runway plus the list of starts into both directions, primary first, and runway_end_list does the
 * same for every runway, so its result has two entries per runway in runway order.
 * opposite_heading gives the bearing for the secondary direction, worked in 32-bit arithmetic.
 */
#pragma once
// One landing direction of a runway; every runway gives two.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"
#include "tlvn_link/sim_types/runway_data.hpp"
#include "tlvn_link/sim_types/start_data.hpp"

namespace tlvn_link::airport_output {

struct RunwayEnd {
    std::string runwayIdentifier;
    std::string reverseRunwayIdentifier;
    double latitudeCenter = 0;
    double longitudeCenter = 0;
    std::int32_t altitudeCenter = 0;
    // A float, unlike the double positions, so it keeps the 32-bit precision that opposite_heading
    // works in.
    float magneticBearingDegrees = 0;
    // Length and width are whole feet in int32, while the pavement areas below stay as float
    // metres.
    std::int32_t lengthFeet = 0;
    std::int32_t widthFeet = 0;
    std::int32_t fafAltitude = 0;
    double latitudeStart = 0;
    double longitudeStart = 0;
    double latitudeEnd = 0;
    double longitudeEnd = 0;
    // These flags are plain booleans, while the pavement areas carry their enable values as int32.
    bool hasParallel = false;
    bool hasIls = false;
    bool isBacktrack = false;
    bool isPaved = false;
    // Pavement areas stay in metres.
    float blastpadLength = 0;
    float blastpadWidth = 0;
    std::int32_t blastpadEnable = 0;
    float thresholdLength = 0;
    float thresholdWidth = 0;
    std::int32_t thresholdEnable = 0;
    float overrunLength = 0;
    float overrunWidth = 0;
    std::int32_t overrunEnable = 0;

    // Defaulted equality compares all twenty-six members exactly, so two ends whose positions
    // differ only in the last bit are unequal.
    bool operator==(const RunwayEnd&) const = default;

    static constexpr std::string_view json_name = "RunwayEnd";
    // Twenty-six keys, one per member in declaration order, each named exactly as its member.
    static constexpr auto json_fields = std::tuple{
        json::field("runwayIdentifier", &RunwayEnd::runwayIdentifier),
        json::field("reverseRunwayIdentifier", &RunwayEnd::reverseRunwayIdentifier),
        json::field("latitudeCenter", &RunwayEnd::latitudeCenter),
        json::field("longitudeCenter", &RunwayEnd::longitudeCenter),
        json::field("altitudeCenter", &RunwayEnd::altitudeCenter),
        json::field("magneticBearingDegrees", &RunwayEnd::magneticBearingDegrees),
        json::field("lengthFeet", &RunwayEnd::lengthFeet),
        json::field("widthFeet", &RunwayEnd::widthFeet),
        json::field("fafAltitude", &RunwayEnd::fafAltitude),
        json::field("latitudeStart", &RunwayEnd::latitudeStart),
        json::field("longitudeStart", &RunwayEnd::longitudeStart),
        json::field("latitudeEnd", &RunwayEnd::latitudeEnd),
        json::field("longitudeEnd", &RunwayEnd::longitudeEnd),
        json::field("hasParallel", &RunwayEnd::hasParallel),
        json::field("hasIls", &RunwayEnd::hasIls),
        json::field("isBacktrack", &RunwayEnd::isBacktrack),
        json::field("isPaved", &RunwayEnd::isPaved),
        json::field("blastpadLength", &RunwayEnd::blastpadLength),
        json::field("blastpadWidth", &RunwayEnd::blastpadWidth),
        json::field("blastpadEnable", &RunwayEnd::blastpadEnable),
        json::field("thresholdLength", &RunwayEnd::thresholdLength),
        json::field("thresholdWidth", &RunwayEnd::thresholdWidth),
        json::field("thresholdEnable", &RunwayEnd::thresholdEnable),
        json::field("overrunLength", &RunwayEnd::overrunLength),
        json::field("overrunWidth", &RunwayEnd::overrunWidth),
        json::field("overrunEnable", &RunwayEnd::overrunEnable),
    };

    // The primary direction first, then the secondary one.
    [[nodiscard]] static std::array<RunwayEnd, 2> pair_from_raw(const sim_types::RunwayData& runway,
                                                                const std::vector<sim_types::StartData>& starts);
};

// The heading of the secondary direction, in 32-bit arithmetic.
[[nodiscard]] float opposite_heading(float heading) noexcept;

// Both ends of every runway, in runway order.
[[nodiscard]] std::vector<RunwayEnd> runway_end_list(const std::vector<sim_types::RunwayData>& runways,
                                                     const std::vector<sim_types::StartData>& starts);

}  // namespace tlvn_link::airport_output
