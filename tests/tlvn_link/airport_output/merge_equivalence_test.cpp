// The linear merge against the pairwise reference on random networks whose
// points crowd onto a few positions (with -0.0, NaN and last-bit neighbours).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "graph_view.hpp"
#include "pairwise_merge.hpp"
#include "path_calculator.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"
#include "tlvn_link/uuid/uuid.hpp"

namespace tlvn_link::airport_output::test {
namespace {

struct Network {
    std::vector<sim_types::PathData> paths;
    std::vector<sim_types::PointData> points;
    std::vector<sim_types::GateData> gates;
    std::vector<sim_types::NameData> names;
};

Network random_network(std::uint32_t seed) {
    static const std::array<float, 7> coordinates = {
        0.0f, -0.0f, 1.0f, std::nextafter(1.0f, 2.0f), 2.5f, -3.0f, std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(seed);
    const auto below = [&random](std::uint32_t n) {
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(random);
    };
    // Few distinct values per network, so that most positions repeat.
    const std::uint32_t spread = 2 + below(static_cast<std::uint32_t>(coordinates.size()) - 1);
    const auto coordinate = [&] { return coordinates[below(spread)]; };

    Network net;
    const std::uint32_t point_count = 1 + below(12);
    for (std::uint32_t i = 0; i < point_count; ++i)
        net.points.push_back({below(5), below(360), coordinate(), coordinate()});
    const std::uint32_t gate_count = below(5);
    for (std::uint32_t i = 0; i < gate_count; ++i) {
        sim_types::GateData gate;
        gate.bias_x = coordinate();
        gate.bias_z = coordinate();
        net.gates.push_back(gate);
    }
    for (std::uint32_t i = below(4); i > 0; --i) net.names.push_back({"T" + std::to_string(i)});
    const std::uint32_t path_count = below(60);
    for (std::uint32_t i = 0; i < path_count; ++i) {
        const std::uint32_t type = below(7);
        const std::uint32_t end_count = type == 3 ? gate_count : point_count;
        // Now and then an index one past its list.
        const std::uint32_t start = below(point_count + (below(20) == 0 ? 1 : 0));
        const std::uint32_t end = below(std::max<std::uint32_t>(end_count, 1) + (below(20) == 0 ? 1 : 0));
        net.paths.push_back({type, 0, 0, start, end, below(5), static_cast<float>(below(30))});
    }
    return net;
}

std::set<std::string> keys_of(const TaxiGraph& graph) {
    std::set<std::string> keys;
    for (const auto& entry : graph.taxi_point_dictionary) keys.insert(entry.first);
    return keys;
}

TEST(MergeEquivalence, LinearMergeGivesThePairwiseGraph) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Network net = random_network(seed);
        TaxiGraph linear;
        build_taxi_points_from_paths(linear, net.paths, net.points, net.gates, net.names);
        TaxiGraph pairwise = linear;
        TaxiGraph moved = linear;

        merge_coincident_taxi_points(linear);
        merge_coincident_taxi_points(moved, Survivors::moved);
        reference::pairwise_merge(pairwise);

        const auto linear_view = view_of(linear);
        ASSERT_EQ(linear_view, sorted(linear_view)) << "survivors not in creation order";
        ASSERT_EQ(linear_view, sorted(view_of(pairwise)));
        ASSERT_EQ(keys_of(linear), keys_of(pairwise));
        // Handing the survivors over instead of copying them changes nothing
        // in the final nodes.
        ASSERT_EQ(view_of(moved), linear_view);
        ASSERT_EQ(keys_of(moved), keys_of(pairwise));

        // The network the airport file writer builds and merges itself gives
        // the same nodes, and every id it holds is distinct.
        TaxiNetwork network = build_taxi_network(net.paths, net.points, net.gates, net.names);
        merge_coincident(network);
        ASSERT_EQ(view_of(network), linear_view);
        ASSERT_EQ(std::set<uuid::Uuid>(network.ids.begin(), network.ids.end()).size(), network.ids.size());
    }
}

}  // namespace
}  // namespace tlvn_link::airport_output::test
