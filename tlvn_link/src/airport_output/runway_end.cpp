#include "airport_output/runway_end.hpp"

#include <algorithm>

#include "airport_output/feet.hpp"
#include "airport_output/output_code_tables.hpp"
#include "airport_output/output_record.hpp"
#include "airport_output/runway_identifier.hpp"

namespace tlvn_link::sim_types {

float opposite_heading(float heading) noexcept {
    return heading <= 180.0f ? heading + 180.0f : heading - 180.0f;
}

std::array<RunwayEnd, 2> RunwayEnd::pair_from_raw(const RunwayData& runway, const std::vector<StartData>& starts) {
    return {
        from_raw_end(runway, runway.primary_number, runway.primary_designator, runway.secondary_number,
                     runway.secondary_designator, starts, runway.heading, true, runway.surface),
        from_raw_end(runway, runway.secondary_number, runway.secondary_designator, runway.primary_number,
                     runway.primary_designator, starts, opposite_heading(runway.heading), false, runway.surface),
    };
}

RunwayEnd RunwayEnd::from_raw_end(const RunwayData& runway, std::int32_t number, std::int32_t designator,
                                  std::int32_t other_number, std::int32_t other_designator,
                                  const std::vector<StartData>& starts, float heading, bool primary,
                                  std::int32_t surface) {
    RunwayEnd end;
    const auto start = std::ranges::find_if(
        starts, [&](const StartData& s) { return s.number == number && s.designator == designator; });
    end.latitudeStart = start != starts.end() ? start->latitude : runway.latitude;
    end.longitudeStart = start != starts.end() ? start->longitude : runway.longitude;

    end.runwayIdentifier = runway_identifier_text(number, designator);
    end.reverseRunwayIdentifier = runway_identifier_text(other_number, other_designator);

    end.altitudeCenter = to_feet(runway.altitude);
    end.fafAltitude = to_feet(static_cast<double>(runway.pattern_altitude) + runway.altitude);
    end.lengthFeet = to_feet(runway.length);
    end.widthFeet = to_feet(runway.width);
    end.magneticBearingDegrees = heading;

    end.latitudeCenter = runway.latitude;
    end.longitudeCenter = runway.longitude;
    end.isPaved = is_paved_surface(surface);

    if (primary) {
        end.blastpadLength = runway.primary_blastpad_length;
        end.blastpadWidth = runway.primary_blastpad_width;
        end.blastpadEnable = runway.primary_blastpad_enable;
        end.thresholdLength = runway.primary_threshold_length;
        end.thresholdWidth = runway.primary_threshold_width;
        end.thresholdEnable = runway.primary_threshold_enable;
        end.overrunLength = runway.primary_overrun_length;
        end.overrunWidth = runway.primary_overrun_width;
        end.overrunEnable = runway.primary_overrun_enable;
    } else {
        end.blastpadLength = runway.secondary_blastpad_length;
        end.blastpadWidth = runway.secondary_blastpad_width;
        end.blastpadEnable = runway.secondary_blastpad_enable;
        end.thresholdLength = runway.secondary_threshold_length;
        end.thresholdWidth = runway.secondary_threshold_width;
        end.thresholdEnable = runway.secondary_threshold_enable;
        end.overrunLength = runway.secondary_overrun_length;
        end.overrunWidth = runway.secondary_overrun_width;
        end.overrunEnable = runway.secondary_overrun_enable;
    }
    return end;
}

void RunwayEnd::serialize(std::string& out) const { append_record(out, *this); }

std::vector<RunwayEnd> runway_end_list(const std::vector<RunwayData>& runways, const std::vector<StartData>& starts) {
    std::vector<RunwayEnd> ends;
    ends.reserve(runways.size() * 2);
    for (const RunwayData& runway : runways) {
        for (RunwayEnd& end : RunwayEnd::pair_from_raw(runway, starts)) ends.push_back(std::move(end));
    }
    return ends;
}

}  // namespace tlvn_link::sim_types
