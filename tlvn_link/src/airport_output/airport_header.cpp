/*
 * Builds the opening keys of both airport documents from either kind of simulator facility record.
 * One template does the copying for both record types, so the two from_raw overloads fill the same
 * fields in the same way. The area code is chosen by area_code.
 */
#include "tlvn_link/airport_output/airport_header.hpp"

#include "feet.hpp"
#include "tlvn_base/utf8.hpp"

namespace tlvn_link::airport_output {
namespace {

// Raw must supply icao, name64, region, latitude, longitude, altitude in metres and magvar; both
// facility record types do.
template <class Header>
AirportHeader header_from(const Header& raw) {
    AirportHeader h;
    h.icaoId = raw.icao;
    h.name = raw.name64;
    h.areaCode = area_code(raw.region, raw.icao);
    // Never read from the record.
    h.hasIfr = false;
    h.latitude = raw.latitude;
    h.longitude = raw.longitude;
    // to_feet truncates to whole feet and gives 0 for NaN.
    h.elevationFeet = to_feet(raw.altitude);
    h.magneticVariation = raw.magvar;
    return h;
}

}  // namespace

std::string area_code(const std::optional<std::string>& region, std::string_view icao) {
    // A region that is present is returned as it is, even when empty.
    if (region) return *region;
    // Two bytes that split a character would make the file invalid UTF-8.
    if (icao.size() == 4 && tlvn_base::is_valid_utf8(icao.substr(0, 2))) return std::string(icao.substr(0, 2));
    // Example: no region and icao "EGLL" gives "EG"; icao "K1" gives "ZZ".
    return "ZZ";
}

AirportHeader AirportHeader::from_raw(const sim_types::FacilityData& raw) { return header_from(raw); }

AirportHeader AirportHeader::from_raw(const sim_types::AIFacilityData& raw) { return header_from(raw); }

}  // namespace tlvn_link::airport_output
