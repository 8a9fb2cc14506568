#include "tlvn_link/airport_output/taxi_network.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "index_table.hpp"
#include "tlvn_base/log_targets.hpp"
#include "tlvn_link/logging/log.hpp"
#include "metres_to_feet.hpp"

namespace tlvn_link::airport_output {
namespace {

constexpr const char* log_target = tlvn_base::log_targets::taxi_network;

constexpr std::uint32_t parking_path_type = 3;
constexpr std::uint32_t last_used_path_type = 4;

// Exact position as a hash key: -0.0 folds into 0.0 so that the two compare
// equal, as == has them. Positions holding NaN never get a key.
struct PositionKey {
    std::uint64_t x;
    std::uint64_t z;
    bool operator==(const PositionKey&) const = default;
};

std::uint64_t key_bits(double value) { return value == 0.0 ? 0 : std::bit_cast<std::uint64_t>(value); }

std::uint64_t mix(std::uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

struct PositionHash {
    std::uint64_t operator()(const PositionKey& key) const { return mix(key.x ^ mix(key.z)); }
};

struct Spot {
    float bias_x;
    float bias_z;
    std::uint32_t point_type;
    std::uint32_t orientation;
};

// A new node with the next id and the next edge, which the caller fills.
void add_node(TaxiNetwork& network, const Spot& spot) {
    const auto index = static_cast<std::uint32_t>(network.nodes.size());
    network.ids.push_back(uuid::new_uuid());
    network.nodes.push_back({index, spot.point_type, spot.orientation, static_cast<double>(spot.bias_x),
                             static_cast<double>(spot.bias_z), false, index, 1});
}

Spot spot_of(const sim_types::PointData& point) {
    return {point.bias_x, point.bias_z, point.point_type, point.orientation};
}

}  // namespace

TaxiNetwork build_taxi_network(const std::vector<sim_types::PathData>& paths,
                               const std::vector<sim_types::PointData>& points,
                               const std::vector<sim_types::GateData>& gates,
                               const std::vector<sim_types::NameData>& names) {
    TaxiNetwork network;
    network.ids.reserve(2 * paths.size());
    network.nodes.reserve(2 * paths.size());
    network.edges.reserve(2 * paths.size());
    for (std::size_t index = 0; index < paths.size(); ++index) {
        const sim_types::PathData& path = paths[index];
        if (path.path_type > last_used_path_type) continue;
        const bool to_parking = path.path_type == parking_path_type;
        // A raw dump read back may carry indices that name nothing.
        const std::size_t end_limit = to_parking ? gates.size() : points.size();
        if (path.start >= points.size() || path.end >= end_limit) {
            TLVN_WARN(log_target,
                      "Skipping taxi path {} of type {}: start {} or end {} is outside the airport's {} taxi "
                      "points and {} parking places",
                      index, path.path_type, path.start, path.end, points.size(), gates.size());
            continue;
        }

        const auto start = static_cast<std::uint32_t>(network.nodes.size());
        add_node(network, spot_of(points[path.start]));
        add_node(network,
                 to_parking ? Spot{gates[path.end].bias_x, gates[path.end].bias_z, 0, 0} : spot_of(points[path.end]));

        TaxiEdge edge;
        if (path.name_index < names.size()) edge.name = names[path.name_index].name;
        edge.isGate = to_parking;
        edge.widthFeet = static_cast<float>(metres_to_feet(path.path_width));
        edge.pathType = path.path_type;
        edge.target = start + 1;
        network.edges.push_back(edge);
        edge.target = start;
        network.edges.push_back(edge);
    }
    return network;
}

// Gives the graph that comparing every pair of nodes would give, in time
// linear in the node count. Nodes at one exact position form a group; the
// group's earliest node survives and takes the edges of the others in
// creation order. An edge aimed at an absorbed node t is re-aimed at t's
// survivor s, except when the pairwise merge finds it already sitting in s as
// t is absorbed: the edge came from s itself or from a node of the group
// absorbed no later than t. Those keep t.
void merge_coincident(TaxiNetwork& network) {
    std::vector<TaxiNode>& nodes = network.nodes;
    const std::size_t count = nodes.size();

    // survivor[i]: the earliest node at node i's exact position.
    std::vector<PositionKey> position(count);
    const auto position_at = [&position](std::size_t i) { return position[i]; };
    IndexTable<PositionKey, decltype(position_at), PositionHash> first_at(count, position_at);
    std::vector<std::uint32_t> survivor(count);
    for (std::size_t i = 0; i < count; ++i) {
        survivor[i] = static_cast<std::uint32_t>(i);
        if (std::isnan(nodes[i].biasX) || std::isnan(nodes[i].biasZ)) continue;
        position[i] = PositionKey{key_bits(nodes[i].biasX), key_bits(nodes[i].biasZ)};
        survivor[i] = static_cast<std::uint32_t>(first_at.insert(i));
    }

    // Each node's own edges, before the survivors' ranges are set.
    std::vector<std::uint32_t> own_first(count);
    std::vector<std::uint32_t> own_count(count);
    for (std::size_t i = 0; i < count; ++i) {
        own_first[i] = nodes[i].first_edge;
        own_count[i] = nodes[i].edge_count;
    }

    // Each survivor's final edge count, then where its edges start.
    std::vector<std::uint32_t> next_edge(count, 0);
    for (std::size_t i = 0; i < count; ++i) next_edge[survivor[i]] += nodes[i].edge_count;
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (survivor[i] != i) continue;
        const std::uint32_t edges = next_edge[i];
        next_edge[i] = offset;
        nodes[i].first_edge = offset;
        nodes[i].edge_count = edges;
        nodes[i].isTerminus = edges == 1 || edges >= 3;
        offset += edges;
    }

    // Each node's edges re-aimed and appended to its survivor's, in creation
    // order, so that the survivor's own come first.
    std::vector<TaxiEdge> merged(network.edges.size());
    for (std::size_t owner = 0; owner < count; ++owner) {
        const std::uint32_t keeper_of_owner = survivor[owner];
        for (std::uint32_t e = 0; e < own_count[owner]; ++e) {
            TaxiEdge edge = network.edges[own_first[owner] + e];
            const std::uint32_t absorbed = edge.target;
            if (absorbed < count) {
                const std::uint32_t keeper = survivor[absorbed];
                if (keeper != absorbed && !(keeper_of_owner == keeper && owner <= absorbed)) edge.target = keeper;
            }
            merged[next_edge[keeper_of_owner]++] = edge;
        }
    }
    network.edges = std::move(merged);

    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (survivor[i] == i) nodes[kept++] = nodes[i];
    }
    nodes.resize(kept);
}

}  // namespace tlvn_link::airport_output
