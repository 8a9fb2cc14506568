// TaxiPoint and TaxiConnection: the nodes and edges of the taxi-point graph
// as the airport file carries them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"

namespace tlvn_link::airport_output {

// One edge of a taxi point. It names its far end by the formatted id of that point, not by a
// position in a list, so the point list can be read in any order.
struct TaxiConnection {
    std::string icao;  // the taxiway name of the path, despite the key
    bool isGate = false;
    float widthFeet = 0;
    std::uint32_t pathType = 0;
    // The far point's id as text, in the same form as TaxiPoint::guid.
    std::string taxiPointGuid;

    bool operator==(const TaxiConnection&) const = default;

    static constexpr std::string_view json_name = "TaxiConnection";
    static constexpr auto json_fields = std::tuple{
        json::field("icao", &TaxiConnection::icao),
        json::field("isGate", &TaxiConnection::isGate),
        json::field("widthFeet", &TaxiConnection::widthFeet),
        json::field("pathType", &TaxiConnection::pathType),
        json::field("taxiPointGuid", &TaxiConnection::taxiPointGuid),
    };
};

// One node of the taxi graph with every edge that leaves it held in its own connections list.
struct TaxiPoint {
    std::string guid;
    bool isTerminus = false;
    std::uint32_t pointType = 0;
    std::uint32_t orientation = 0;
    double biasX = 0;
    double biasZ = 0;
    std::vector<TaxiConnection> connections;

    // Equality compares connections element by element, so the same edges listed in another order
    // make two points unequal.
    bool operator==(const TaxiPoint&) const = default;

    static constexpr std::string_view json_name = "TaxiPoint";
    // Seven keys, each named exactly as its member.
    static constexpr auto json_fields = std::tuple{
        json::field("guid", &TaxiPoint::guid),
        json::field("isTerminus", &TaxiPoint::isTerminus),
        json::field("pointType", &TaxiPoint::pointType),
        json::field("orientation", &TaxiPoint::orientation),
        json::field("biasX", &TaxiPoint::biasX),
        json::field("biasZ", &TaxiPoint::biasZ),
        json::field("connections", &TaxiPoint::connections),
    };
};

}  // namespace tlvn_link::airport_output
