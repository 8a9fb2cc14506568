/*
 * Converts between the test graph keyed by id text and the index-based network, so that building
 * and merging both run on the network code the airport writer uses. Building turns each network
 * node into a table entry whose edges name their far node by id text. Merging lists the graph's
 * ids, numbers a network by that listing, merges it, writes the survivors' edges and terminus
 * flags back, and only then erases absorbed entries. The id list and the old edge texts must stay
 * untouched until the new edge lists are complete.
 */
#include "path_calculator.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "index_table.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"
#include "tlvn_link/uuid/uuid.hpp"

namespace tlvn_link::airport_output::test {
namespace {

struct IdHash {
    std::uint64_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

// The table is handed slot indices and reads each key through this pointer, so the id list must
// outlive the table and stay unchanged.
struct IdAt {
    const std::vector<std::string>* ids;
    std::string_view operator()(std::size_t i) const { return (*ids)[i]; }
};

using IdTable = IndexTable<std::string_view, IdAt, IdHash>;

// Room for an id written as 32 hex digits without dashes, the form the tests match.
std::string id_text(const uuid::Uuid& id) {
    std::string text;
    text.reserve(32);
    uuid::append_uuid_text(text, id);
    return text;
}

// The network's edges of one node as the graph holds them; target_text names
// the far node of a creation index.
template <class TargetText>
std::vector<airport_output::TaxiConnection> connections_of(const TaxiNetwork& network, const TaxiNode& node,
                                                           TargetText target_text) {
    std::vector<airport_output::TaxiConnection> connections;
    connections.reserve(node.edge_count);
    // A node's edges are the contiguous run from first_edge to first_edge + edge_count in
    // network.edges.
    for (std::uint32_t e = node.first_edge; e < node.first_edge + node.edge_count; ++e) {
        const TaxiEdge& edge = network.edges[e];
        connections.push_back(
            {std::string(edge.name), edge.isGate, edge.widthFeet, edge.pathType, target_text(edge.target)});
    }
    return connections;
}

// The graph's nodes in the order the network takes them: a node listed
// twice stands once, by its first listing.
struct Listing {
    // One network_index slot per listed id, duplicates included.
    explicit Listing(const std::vector<std::string>& ids)
        : first_listing(ids.size(), IdAt{&ids}), network_index(ids.size()) {}

    IdTable first_listing;
    std::vector<airport_output::TaxiPoint*> points;  // the graph's node of each network node
    std::vector<std::uint32_t> network_index;        // the network node of each listed id
};

Listing list_nodes(TaxiGraph& graph) {
    const std::vector<std::string>& ids = graph.point_uuids;
    Listing listing(ids);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = graph.taxi_point_dictionary.find(ids[i]);
        if (found == graph.taxi_point_dictionary.end()) {
            // The label follows position only: the first id is called first_point_uuid and every
            // later one second_point_uuid, the texts the death test expects.
            fatal::fail(fmt::format("Unable to retrieve {} {} from taxi_point_dictionary",
                                    i == 0 ? "first_point_uuid" : "second_point_uuid", ids[i]));
        }
        // The code takes a result equal to i to mean the id is new; e.g. ids A, B, A give
        // network_index 0, 1, 0 and two points.
        const std::size_t first = listing.first_listing.insert(i);
        if (first == i) {
            listing.network_index[i] = static_cast<std::uint32_t>(listing.points.size());
            // These pointers stay valid: nothing is inserted into the table afterwards, and
            // erasing one entry leaves the others in place.
            listing.points.push_back(&found->second);
        } else {
            listing.network_index[i] = listing.network_index[first];
        }
    }
    return listing;
}

// An edge aimed at an id outside the listing gets a target past the nodes;
// outside keeps its text, in target order.
TaxiNetwork network_of(const Listing& listing, std::vector<std::string_view>& outside) {
    TaxiNetwork network;
    for (const airport_output::TaxiPoint* point : listing.points) {
        const auto index = static_cast<std::uint32_t>(network.nodes.size());
        // The creation index is the position in the listing, and each node's edges start at the
        // current end of network.edges, which keeps every run contiguous.
        network.nodes.push_back({index, point->pointType, point->orientation, point->biasX, point->biasZ, false,
                                 static_cast<std::uint32_t>(network.edges.size()),
                                 static_cast<std::uint32_t>(point->connections.size())});
        for (const airport_output::TaxiConnection& c : point->connections) {
            std::uint32_t target = 0;
            if (const auto found = listing.first_listing.find(c.taxiPointGuid)) {
                target = listing.network_index[*found];
            } else {
                // E.g. with 3 listed points, two outside edges get targets 3 and 4, and outside
                // holds their texts at 0 and 1; a repeated outside id gets a separate target each
                // time.
                target = static_cast<std::uint32_t>(listing.points.size() + outside.size());
                outside.push_back(c.taxiPointGuid);
            }
            network.edges.push_back({c.icao, c.isGate, c.widthFeet, c.pathType, target});
        }
    }
    return network;
}

// The names and outside texts are views into the graph's edges: every new
// edge list is made before any is replaced.
std::vector<std::vector<airport_output::TaxiConnection>> merged_connections(
    const TaxiNetwork& network, const Listing& listing, const std::vector<std::string_view>& outside) {
    const auto target_text = [&](std::uint32_t target) {
        // Undoes network_of's numbering: a target below the point count is a creation index, any
        // other indexes outside.
        return target < listing.points.size() ? listing.points[target]->guid
                                              : std::string(outside[target - listing.points.size()]);
    };
    std::vector<std::vector<airport_output::TaxiConnection>> connections;
    connections.reserve(network.nodes.size());
    for (const TaxiNode& node : network.nodes) connections.push_back(connections_of(network, node, target_text));
    return connections;
}

// Each survivor's table entry receives its merged edges and terminus flag before it is copied, so
// in copied mode the table and nodes agree; in moved mode the entry is left moved-from.
void hand_over_survivors(TaxiGraph& graph, const TaxiNetwork& network, const Listing& listing,
                         std::vector<std::vector<airport_output::TaxiConnection>> connections, Survivors hand_over) {
    graph.nodes.clear();
    graph.nodes.reserve(network.nodes.size());
    for (std::size_t n = 0; n < network.nodes.size(); ++n) {
        // creation indexes the listing, which is how a merged node finds its table entry.
        airport_output::TaxiPoint& point = *listing.points[network.nodes[n].creation];
        point.connections = std::move(connections[n]);
        point.isTerminus = network.nodes[n].isTerminus;
        if (hand_over == Survivors::moved)
            graph.nodes.push_back(std::move(point));
        else
            graph.nodes.push_back(point);
    }
}

void drop_absorbed(TaxiGraph& graph, const TaxiNetwork& network, const Listing& listing) {
    std::vector<bool> survives(listing.points.size(), false);
    for (const TaxiNode& node : network.nodes) survives[node.creation] = true;
    for (std::size_t i = 0; i < listing.points.size(); ++i) {
        if (survives[i]) continue;
        listing.points[i]->connections.clear();
        // Only absorbed points' guids are read here, and hand_over_survivors never moves from
        // those.
        graph.taxi_point_dictionary.erase(listing.points[i]->guid);
    }
}

}  // namespace

void build_taxi_points_from_paths(TaxiGraph& graph, const std::vector<sim_types::PathData>& paths,
                                  const std::vector<sim_types::PointData>& points,
                                  const std::vector<sim_types::GateData>& gates,
                                  const std::vector<sim_types::NameData>& names) {
    const TaxiNetwork network = build_taxi_network(paths, points, gates, names);
    // Appends to whatever the graph already holds, reserving room for the new nodes.
    graph.point_uuids.reserve(graph.point_uuids.size() + network.nodes.size());
    graph.taxi_point_dictionary.reserve(graph.taxi_point_dictionary.size() + network.nodes.size());
    const auto target_text = [&network](std::uint32_t target) { return id_text(network.ids[target]); };
    for (const TaxiNode& node : network.nodes) {
        // Every node starts with isTerminus false; only the merge sets it.
        airport_output::TaxiPoint point{
            id_text(network.ids[node.creation]),       false, node.pointType, node.orientation, node.biasX, node.biasZ,
            connections_of(network, node, target_text)};
        graph.point_uuids.push_back(point.guid);
        // The key is copied before point, together with its guid, is moved into the table.
        std::string id = point.guid;
        graph.taxi_point_dictionary.emplace(std::move(id), std::move(point));
    }
}

// The graph's nodes as a network, merged there and brought back: a node
// listed twice stands once, by its first listing; an edge aimed at an id
// outside the listing keeps its text.
void merge_coincident_taxi_points(TaxiGraph& graph, Survivors hand_over) {
    const Listing listing = list_nodes(graph);
    std::vector<std::string_view> outside;
    TaxiNetwork network = network_of(listing, outside);
    merge_coincident(network);
    // Survivors are handed over before anything is erased, so every pointer in the listing is
    // still valid while nodes are filled.
    hand_over_survivors(graph, network, listing, merged_connections(network, listing, outside), hand_over);
    // Erasing comes last because merged_connections may view absorbed nodes' edge texts, as names
    // or as outside targets.
    drop_absorbed(graph, network, listing);
}

}  // namespace tlvn_link::airport_output::test
