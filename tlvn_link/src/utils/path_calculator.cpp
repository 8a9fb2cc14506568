#include "utils/path_calculator.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"
#include "utils/index_table.hpp"
#include "utils/uuid.hpp"

namespace tlvn_link::utils::path_calculator {
namespace {

constexpr const char* log_target = "tlvn_link::utils::path_calculator";

constexpr std::uint32_t parking_path_type = 3;
constexpr std::uint32_t last_used_path_type = 4;
constexpr double feet_per_metre = 3.28084;

sim_types::TaxiPoint node_at(float bias_x, float bias_z, std::uint32_t point_type, std::uint32_t orientation) {
    sim_types::TaxiPoint node;
    node.guid = new_uuid_text();
    node.pointType = point_type;
    node.orientation = orientation;
    node.biasX = static_cast<double>(bias_x);
    node.biasZ = static_cast<double>(bias_z);
    return node;
}

sim_types::TaxiPoint node_at(const sim_types::PointData& point) {
    return node_at(point.bias_x, point.bias_z, point.point_type, point.orientation);
}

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

struct IdHash {
    std::uint64_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};

}  // namespace

void build_taxi_points_from_paths(TaxiGraph& graph, const std::vector<sim_types::PathData>& paths,
                                  const std::vector<sim_types::PointData>& points,
                                  const std::vector<sim_types::GateData>& gates,
                                  const std::vector<sim_types::NameData>& names) {
    graph.point_uuids.reserve(graph.point_uuids.size() + 2 * paths.size());
    graph.taxi_point_dictionary.reserve(graph.taxi_point_dictionary.size() + 2 * paths.size());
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

        sim_types::TaxiPoint start = node_at(points[path.start]);
        sim_types::TaxiPoint end = to_parking
                                       ? node_at(gates[path.end].bias_x, gates[path.end].bias_z, 0, 0)
                                       : node_at(points[path.end]);

        sim_types::TaxiConnection edge;
        edge.icao = path.name_index < names.size() ? names[path.name_index].name : std::string();
        edge.isGate = to_parking;
        edge.widthFeet = static_cast<float>(static_cast<double>(path.path_width) * feet_per_metre);
        edge.pathType = path.path_type;

        edge.taxiPointGuid = end.guid;
        start.connections.push_back(edge);
        edge.taxiPointGuid = start.guid;
        end.connections.push_back(std::move(edge));

        graph.point_uuids.push_back(start.guid);
        graph.point_uuids.push_back(end.guid);
        std::string start_id = start.guid;
        std::string end_id = end.guid;
        graph.taxi_point_dictionary.emplace(std::move(start_id), std::move(start));
        graph.taxi_point_dictionary.emplace(std::move(end_id), std::move(end));
    }
}

// Gives the graph that comparing every pair of nodes would give, in time
// linear in the node count. Nodes at one exact position form a group; the
// group's earliest node (creation order) survives and takes the edges of the
// others in creation order. An edge aimed at an absorbed node t is re-aimed
// at t's survivor s, except when the pairwise merge finds it already sitting
// in s as t is absorbed: the edge came from s itself or from a node of the
// group absorbed no later than t. Those keep t.
void merge_coincident_taxi_points(TaxiGraph& graph, Survivors hand_over) {
    const std::vector<std::string>& ids = graph.point_uuids;
    const std::size_t count = ids.size();

    // node[i] is null for an id listed twice: the first listing stands for it.
    std::vector<sim_types::TaxiPoint*> node(count, nullptr);
    const auto id_at = [&ids](std::size_t i) { return std::string_view(ids[i]); };
    IndexTable<std::string_view, decltype(id_at), IdHash> index_of(count, id_at);
    for (std::size_t i = 0; i < count; ++i) {
        const auto found = graph.taxi_point_dictionary.find(ids[i]);
        if (found == graph.taxi_point_dictionary.end()) {
            fatal::fail(fmt::format("Unable to retrieve {} {} from taxi_point_dictionary",
                                    i == 0 ? "first_point_uuid" : "second_point_uuid", ids[i]));
        }
        if (index_of.insert(i) == i) node[i] = &found->second;
    }

    // survivor[i]: the earliest node at node i's exact position.
    std::vector<PositionKey> position(count);
    const auto position_at = [&position](std::size_t i) { return position[i]; };
    IndexTable<PositionKey, decltype(position_at), PositionHash> first_at(count, position_at);
    std::vector<std::size_t> survivor(count);
    for (std::size_t i = 0; i < count; ++i) {
        survivor[i] = i;
        if (node[i] == nullptr) continue;
        const double x = node[i]->biasX;
        const double z = node[i]->biasZ;
        if (std::isnan(x) || std::isnan(z)) continue;
        position[i] = PositionKey{key_bits(x), key_bits(z)};
        survivor[i] = first_at.insert(i);
    }

    for (std::size_t owner = 0; owner < count; ++owner) {
        if (node[owner] == nullptr) continue;
        for (sim_types::TaxiConnection& edge : node[owner]->connections) {
            const std::optional<std::size_t> target = index_of.find(edge.taxiPointGuid);
            if (!target) continue;
            const std::size_t absorbed = *target;
            const std::size_t keeper = survivor[absorbed];
            if (keeper == absorbed) continue;
            if (survivor[owner] == keeper && owner <= absorbed) continue;
            edge.taxiPointGuid = ids[keeper];
        }
    }

    // Each survivor's final edge count first, so that its list grows once.
    std::vector<std::size_t> edge_count(count, 0);
    std::size_t survivors = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (node[i] == nullptr) continue;
        edge_count[survivor[i]] += node[i]->connections.size();
        if (survivor[i] == i) ++survivors;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (node[i] != nullptr && survivor[i] == i) node[i]->connections.reserve(edge_count[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (node[i] == nullptr || survivor[i] == i) continue;
        auto& moved = node[i]->connections;
        auto& kept = node[survivor[i]]->connections;
        kept.insert(kept.end(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
        moved.clear();
    }

    graph.nodes.clear();
    graph.nodes.reserve(survivors);
    for (std::size_t i = 0; i < count; ++i) {
        if (node[i] == nullptr || survivor[i] != i) continue;
        const std::size_t edges = node[i]->connections.size();
        node[i]->isTerminus = edges == 1 || edges >= 3;
        if (hand_over == Survivors::moved) graph.nodes.push_back(std::move(*node[i]));
        else graph.nodes.push_back(*node[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (node[i] != nullptr && survivor[i] != i) graph.taxi_point_dictionary.erase(ids[i]);
    }
}

}  // namespace tlvn_link::utils::path_calculator
