// TaxiPoint and TaxiConnection: the nodes and edges of the taxi-point graph
// as the airport file carries them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tlvn_link::sim_types {

struct TaxiConnection {
    std::string icao;  // the taxiway name of the path, despite the key
    bool isGate = false;
    float widthFeet = 0;
    std::uint32_t pathType = 0;
    std::string taxiPointGuid;

    bool operator==(const TaxiConnection&) const = default;

    // Appends the record as one compact JSON object.
    void serialize(std::string& out) const;
};

struct TaxiPoint {
    std::string guid;
    bool isTerminus = false;
    std::uint32_t pointType = 0;
    std::uint32_t orientation = 0;
    double biasX = 0;
    double biasZ = 0;
    std::vector<TaxiConnection> connections;

    bool operator==(const TaxiPoint&) const = default;

    void serialize(std::string& out) const;
};

}  // namespace tlvn_link::sim_types
