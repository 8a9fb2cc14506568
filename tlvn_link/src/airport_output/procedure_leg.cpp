/*
 * Converts one raw leg into a ProcedureLeg. Codes go through the output code tables, altitudes
 * through to_feet, and flags are compared with 1. The rest is copied as it stands.
 */
#include "tlvn_link/airport_output/procedure_leg.hpp"

#include "feet.hpp"
#include "output_code_tables.hpp"

namespace tlvn_link::airport_output {

ProcedureLeg ProcedureLeg::from_raw(const sim_types::LegFields& raw) {
    ProcedureLeg leg;
    leg.legType = leg_type_text(raw.leg_type);
    leg.fixICAO = raw.fix_icao;
    leg.fixRegion = raw.fix_region;
    // An unlisted fix code gives the empty text here, while the other code lookups give "UNKNOWN".
    leg.fixType = fix_type_text(raw.fix_type);
    leg.altDescription = alt_description_text(raw.approach_alt_desc);
    leg.alt1 = to_feet(raw.altitude1);
    leg.alt2 = to_feet(raw.altitude2);
    // Copied unconverted, unlike the altitudes.
    leg.speedLimit = raw.speed_limit;
    leg.fixLatitude = raw.fix_latitude;
    leg.fixLongitude = raw.fix_longitude;
    leg.isIAF = raw.is_iaf == 1;
    leg.isIF = raw.is_if == 1;
    leg.isFAF = raw.is_faf == 1;
    leg.isMAP = raw.is_map == 1;
    return leg;
}

}  // namespace tlvn_link::airport_output
