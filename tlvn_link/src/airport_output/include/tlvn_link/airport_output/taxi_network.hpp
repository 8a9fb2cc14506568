// The taxi-point graph in the form the airport file writer works on: nodes in
// one list, edges in another, an edge naming its far node by creation index
// and every id held as its 16 bytes, formatted only when the file is written.
// The text-keyed graph the tests keep (tests/tlvn_link/airport_output/path_calculator.hpp)
// is this one, converted.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tlvn_link/sim_types/gate_data.hpp"
#include "tlvn_link/sim_types/name_data.hpp"
#include "tlvn_link/sim_types/path_data.hpp"
#include "tlvn_link/sim_types/point_data.hpp"
#include "tlvn_link/uuid/uuid.hpp"

namespace tlvn_link::airport_output {

struct TaxiEdge {
    std::string_view name;  // the taxiway name; it lives in the caller's name list
    bool isGate = false;
    float widthFeet = 0;
    std::uint32_t pathType = 0;
    // The far node's creation index; one past the nodes names a node the
    // network does not hold, which the merge leaves alone.
    std::uint32_t target = 0;

    bool operator==(const TaxiEdge&) const = default;
};

struct TaxiNode {
    std::uint32_t creation = 0;  // index into TaxiNetwork::ids
    std::uint32_t pointType = 0;
    std::uint32_t orientation = 0;
    double biasX = 0;
    double biasZ = 0;
    bool isTerminus = false;
    std::uint32_t first_edge = 0;  // the node's edges, together in TaxiNetwork::edges
    std::uint32_t edge_count = 0;

    bool operator==(const TaxiNode&) const = default;
};

struct TaxiNetwork {
    std::vector<uuid::Uuid> ids;  // every node id, in creation order
    std::vector<TaxiNode> nodes;  // creation order; after the merge the survivors only
    std::vector<TaxiEdge> edges;  // each node's edges together, nodes in list order

    bool operator==(const TaxiNetwork&) const = default;
};

// Two nodes per usable path, each with its one edge; names are views into
// `names`, which must outlive the network.
[[nodiscard]] TaxiNetwork build_taxi_network(const std::vector<sim_types::PathData>& paths,
                                             const std::vector<sim_types::PointData>& points,
                                             const std::vector<sim_types::GateData>& gates,
                                             const std::vector<sim_types::NameData>& names);

// Fuses the nodes at one exact position into the earliest of them. Expects
// node i to be the i-th created; leaves the survivors in creation order.
void merge_coincident(TaxiNetwork& network);

}  // namespace tlvn_link::airport_output
