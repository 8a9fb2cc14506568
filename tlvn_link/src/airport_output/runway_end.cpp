/*
 * Turns each raw runway record into two runway ends, one per direction, and collects them into one
 * flat list. A Direction names the number and designator fields and the pavement states of one
 * side of the record. end_from_raw reads its own side for the end and the other side for the
 * reverse identifier. Start position comes from the first matching start record, else the runway
 * centre. Pavement groups are copied through two parallel member-pointer tables, end_areas and
 * Direction::areas, whose orders must agree.
 */
#include "tlvn_link/airport_output/runway_end.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "feet.hpp"
#include "output_code_tables.hpp"
#include "runway_identifier.hpp"

namespace tlvn_link::airport_output {

// Headings at or below 180 gain 180 and others lose it: 90 gives 270, 270 gives 90, and 180 gives
// 360 rather than 0.
float opposite_heading(float heading) noexcept { return heading <= 180.0f ? heading + 180.0f : heading - 180.0f; }

namespace {

// A pavement group as a runway end carries it.
struct EndArea {
    // Pointers into RunwayEnd, so one loop can fill every pavement group by index.
    float RunwayEnd::*length;
    float RunwayEnd::*width;
    std::int32_t RunwayEnd::*enable;
};

// Order blast pad, threshold, overrun; index i here and Direction::areas[i] must name the same
// kind of area.
constexpr auto end_areas = std::to_array<EndArea>({
    {&RunwayEnd::blastpadLength, &RunwayEnd::blastpadWidth, &RunwayEnd::blastpadEnable},
    {&RunwayEnd::thresholdLength, &RunwayEnd::thresholdWidth, &RunwayEnd::thresholdEnable},
    {&RunwayEnd::overrunLength, &RunwayEnd::overrunWidth, &RunwayEnd::overrunEnable},
});

// What one direction of a runway record is made of; its pavement groups in
// the order of end_areas.
struct Direction {
    std::int32_t sim_types::RunwayData::*number;
    std::int32_t sim_types::RunwayData::*designator;
    std::array<sim_types::PavementState, end_areas.size()> areas;
};

// The secondary Direction below mirrors this one, so swapping the two arguments of end_from_raw
// yields the opposite end.
constexpr Direction primary{
    &sim_types::RunwayData::primary_number,
    &sim_types::RunwayData::primary_designator,
    {sim_types::PavementState::PrimaryBlastPad, sim_types::PavementState::PrimaryThreshold,
     sim_types::PavementState::PrimaryOverrun},
};

constexpr Direction secondary{
    &sim_types::RunwayData::secondary_number,
    &sim_types::RunwayData::secondary_designator,
    {sim_types::PavementState::SecondaryBlastPad, sim_types::PavementState::SecondaryThreshold,
     sim_types::PavementState::SecondaryOverrun},
};

RunwayEnd end_from_raw(const sim_types::RunwayData& runway, const Direction& own, const Direction& other,
                       const std::vector<sim_types::StartData>& starts, float heading) {
    RunwayEnd end;
    const std::int32_t number = runway.*own.number;
    const std::int32_t designator = runway.*own.designator;
    // The first start with this number and designator wins; with none, the end starts at the
    // runway centre.
    const auto start = std::ranges::find_if(
        starts, [&](const sim_types::StartData& s) { return s.number == number && s.designator == designator; });
    end.latitudeStart = start != starts.end() ? start->latitude : runway.latitude;
    end.longitudeStart = start != starts.end() ? start->longitude : runway.longitude;

    end.runwayIdentifier = runway_identifier_text(number, designator);
    // For example, primary 9 with designator 1 and secondary 27 with designator 2 give "09L" here
    // and "27R" on the other end.
    end.reverseRunwayIdentifier = runway_identifier_text(runway.*other.number, runway.*other.designator);

    end.altitudeCenter = to_feet(runway.altitude);
    // The pattern altitude is added to the runway altitude in double before a single conversion.
    end.fafAltitude = to_feet(static_cast<double>(runway.pattern_altitude) + runway.altitude);
    end.lengthFeet = to_feet(runway.length);
    end.widthFeet = to_feet(runway.width);
    // The caller supplies this: the raw heading for the primary end, its opposite for the
    // secondary.
    end.magneticBearingDegrees = heading;

    end.latitudeCenter = runway.latitude;
    end.longitudeCenter = runway.longitude;
    end.isPaved = is_paved_surface(runway.surface);

    // Group i of this direction is looked up by its PavementState and its length, width and enable
    // copied into slot i.
    for (std::size_t i = 0; i < end_areas.size(); ++i) {
        const sim_types::PavementGroup& group = sim_types::pavement_group(own.areas[i]);
        end.*end_areas[i].length = runway.*group.length;
        end.*end_areas[i].width = runway.*group.width;
        end.*end_areas[i].enable = runway.*group.enable;
    }
    return end;
}

}  // namespace

// Always primary first, then secondary with the reversed heading.
std::array<RunwayEnd, 2> RunwayEnd::pair_from_raw(const sim_types::RunwayData& runway,
                                                  const std::vector<sim_types::StartData>& starts) {
    return {
        end_from_raw(runway, primary, secondary, starts, runway.heading),
        end_from_raw(runway, secondary, primary, starts, opposite_heading(runway.heading)),
    };
}

std::vector<RunwayEnd> runway_end_list(const std::vector<sim_types::RunwayData>& runways,
                                       const std::vector<sim_types::StartData>& starts) {
    std::vector<RunwayEnd> ends;
    // Two ends per runway; the list holds them runway by runway, primary before secondary.
    ends.reserve(runways.size() * 2);
    for (const sim_types::RunwayData& runway : runways) {
        for (RunwayEnd& end : RunwayEnd::pair_from_raw(runway, starts)) ends.push_back(std::move(end));
    }
    return ends;
}

}  // namespace tlvn_link::airport_output
