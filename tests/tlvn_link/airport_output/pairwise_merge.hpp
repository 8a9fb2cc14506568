// The reference merge: every pair of surviving nodes compared once, each
// merge rewriting the edges of every other node. Quadratic; kept beside the
// tests and the benchmark to check the linear merge against.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

#include <fmt/format.h>

#include "tlvn_link/fatal/fail.hpp"
#include "path_calculator.hpp"

namespace tlvn_link::airport_output::test::reference {

// Fuses nodes of equal position in place, each absorbed node into the earlier listed one, then
// rebuilds nodes from the table in the table's own order, which the equivalence test sorts before
// comparing.
inline void pairwise_merge(TaxiGraph& graph) {
    auto& dictionary = graph.taxi_point_dictionary;
    const auto& ids = graph.point_uuids;
    const std::size_t n = ids.size();
    std::unordered_set<std::string> merged_uuids;

    for (std::size_t i = 0; i < n; ++i) {
        const std::string& a = ids[i];
        // An absorbed id never absorbs others, so every match in a group of equal positions fuses
        // into the group's earliest id.
        if (merged_uuids.contains(a)) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::string& b = ids[j];
            if (b == a || merged_uuids.contains(b)) continue;
            const auto first = dictionary.find(a);
            if (first == dictionary.end())
                fatal::fail(fmt::format("Unable to retrieve first_point_uuid {} from taxi_point_dictionary", a));
            const auto second = dictionary.find(b);
            if (second == dictionary.end())
                fatal::fail(fmt::format("Unable to retrieve second_point_uuid {} from taxi_point_dictionary", b));
            airport_output::TaxiPoint& node_a = first->second;
            airport_output::TaxiPoint& node_b = second->second;
            // Plain compare: a NaN position never matches, and -0.0 matches 0.0.
            if (!(node_a.biasX == node_b.biasX && node_a.biasZ == node_b.biasZ)) continue;

            for (auto& edge : node_b.connections) node_a.connections.push_back(edge);
            node_b.connections.clear();
            merged_uuids.insert(b);
            // The survivor's own edges are skipped, so an edge from a to b keeps b's id.
            for (const std::string& k : ids) {
                if (k == a || k == b) continue;
                for (auto& edge : dictionary.at(k).connections) {
                    if (edge.taxiPointGuid == b) edge.taxiPointGuid = a;
                }
            }
        }
    }

    // Absorbed entries stay in the table until here, because the rewrite loop above reads every
    // listed id through at().
    for (const std::string& id : merged_uuids) dictionary.erase(id);
    graph.nodes.clear();
    for (auto& [id, node] : dictionary) {
        const std::size_t edges = node.connections.size();
        // One edge, or three and more, makes a terminus; zero edges or two, as at a through point,
        // do not.
        node.isTerminus = edges == 1 || edges >= 3;
        graph.nodes.push_back(node);
    }
}

}  // namespace tlvn_link::airport_output::test::reference
