// A graph read back with node ids replaced by creation indices, so that two
// runs over the same built graph, or a run and a hand-written expectation,
// compare as plain values.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "path_calculator.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"

namespace tlvn_link::airport_output::test {

// Stands for an id that matches no creation index; as the largest size_t, it sorts last.
inline constexpr std::size_t unknown_node = static_cast<std::size_t>(-1);

// One outgoing edge reduced to the fields graphs are compared on, with its far node given by
// creation index.
struct EdgeView {
    std::size_t target = unknown_node;
    std::string name;
    bool isGate = false;
    float widthFeet = 0;
    std::uint32_t pathType = 0;
    bool operator==(const EdgeView&) const = default;
};

// The defaulted == compares every field, edges included in their stored order, so two nodes that
// hold the same edges in a different order are unequal.
struct NodeView {
    std::size_t index = unknown_node;
    std::uint32_t pointType = 0;
    std::uint32_t orientation = 0;
    std::uint64_t x_bits = 0;  // bits, so that NaN and -0.0 compare exactly
    std::uint64_t z_bits = 0;
    bool isTerminus = false;
    std::vector<EdgeView> edges;
    bool operator==(const NodeView&) const = default;
};

// Prints a node in failure messages, turning the coordinate bits back into doubles.
inline std::ostream& operator<<(std::ostream& out, const NodeView& node) {
    out << "{#" << node.index << " type " << node.pointType << " orientation " << node.orientation << " at "
        << std::bit_cast<double>(node.x_bits) << "," << std::bit_cast<double>(node.z_bits)
        << (node.isTerminus ? " terminus" : "") << " edges";
    for (const auto& edge : node.edges) {
        out << " ->#" << edge.target << "(\"" << edge.name << "\" " << edge.widthFeet << "ft type " << edge.pathType
            << (edge.isGate ? " gate" : "") << ")";
    }
    return out << "}";
}

// The search is linear and returns the first position of a repeated id; an id that is not found
// gives unknown_node.
inline std::size_t creation_index(const TaxiGraph& graph, const std::string& id) {
    const auto found = std::find(graph.point_uuids.begin(), graph.point_uuids.end(), id);
    return found == graph.point_uuids.end() ? unknown_node
                                            : static_cast<std::size_t>(found - graph.point_uuids.begin());
}

// The final node list in the order the merge gave it.
inline std::vector<NodeView> view_of(const TaxiGraph& graph) {
    std::unordered_map<std::string, std::size_t> index_of;
    // emplace keeps the first index of a repeated id, which matches what creation_index returns.
    for (std::size_t i = 0; i < graph.point_uuids.size(); ++i) index_of.emplace(graph.point_uuids[i], i);
    const auto index = [&index_of](const std::string& id) {
        const auto found = index_of.find(id);
        return found == index_of.end() ? unknown_node : found->second;
    };
    std::vector<NodeView> view;
    for (const auto& node : graph.nodes) {
        // Nodes keep the order of graph.nodes and only their ids are replaced; a node or edge
        // whose id is not listed gets unknown_node.
        NodeView out{index(node.guid),
                     node.pointType,
                     node.orientation,
                     std::bit_cast<std::uint64_t>(node.biasX),
                     std::bit_cast<std::uint64_t>(node.biasZ),
                     node.isTerminus,
                     {}};
        for (const auto& edge : node.connections)
            out.edges.push_back({index(edge.taxiPointGuid), edge.icao, edge.isGate, edge.widthFeet, edge.pathType});
        view.push_back(std::move(out));
    }
    return view;
}

// The same for the network the airport file writer uses, whose edges name
// their far node by creation index already.
inline std::vector<NodeView> view_of(const TaxiNetwork& network) {
    // A creation index at or past the size of network.ids becomes unknown_node, as an unlisted id
    // does in the graph form.
    const auto index = [&network](std::uint32_t creation) {
        return creation < network.ids.size() ? std::size_t{creation} : unknown_node;
    };
    std::vector<NodeView> view;
    for (const auto& node : network.nodes) {
        NodeView out{index(node.creation),
                     node.pointType,
                     node.orientation,
                     std::bit_cast<std::uint64_t>(node.biasX),
                     std::bit_cast<std::uint64_t>(node.biasZ),
                     node.isTerminus,
                     {}};
        // A node's edges are the contiguous run of network.edges that starts at first_edge and is
        // edge_count long.
        for (std::uint32_t e = node.first_edge; e < node.first_edge + node.edge_count; ++e) {
            const TaxiEdge& edge = network.edges[e];
            out.edges.push_back(
                {index(edge.target), std::string(edge.name), edge.isGate, edge.widthFeet, edge.pathType});
        }
        view.push_back(std::move(out));
    }
    return view;
}

// Orders the nodes by creation index, so views whose merges ordered nodes differently can still
// compare equal. std::sort is not stable, so nodes that share an index, such as several with
// unknown_node, come out in no fixed order.
inline std::vector<NodeView> sorted(std::vector<NodeView> view) {
    std::sort(view.begin(), view.end(), [](const NodeView& a, const NodeView& b) { return a.index < b.index; });
    return view;
}

}  // namespace tlvn_link::airport_output::test
