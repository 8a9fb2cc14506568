// Test-only: the taxi-point graph keyed by id text, for the tests and the
// benchmark; the program never builds it. Every usable raw taxi path becomes
// two nodes joined by an edge each way, then nodes at exactly the same
// position are fused. The work is done on the network of taxi_network.hpp,
// which the airport file writer uses directly.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "tlvn_link/airport_output/taxi_point.hpp"
#include "tlvn_link/sim_types/gate_data.hpp"
#include "tlvn_link/sim_types/name_data.hpp"
#include "tlvn_link/sim_types/path_data.hpp"
#include "tlvn_link/sim_types/point_data.hpp"

namespace tlvn_link::airport_output::test {

struct TaxiGraph {
    std::vector<airport_output::TaxiPoint> nodes;  // filled by the merge, survivors in creation order
    std::vector<std::string> point_uuids;          // every node id, in creation order
    // Plain std::hash: the keys are random ids already, and nothing reads the
    // table's order.
    std::unordered_map<std::string, airport_output::TaxiPoint> taxi_point_dictionary;
};

void build_taxi_points_from_paths(TaxiGraph& graph, const std::vector<sim_types::PathData>& paths,
                                  const std::vector<sim_types::PointData>& points,
                                  const std::vector<sim_types::GateData>& gates,
                                  const std::vector<sim_types::NameData>& names);

// How the survivors reach `nodes`: copied, so that the table still holds
// them; or moved, leaving the table's survivors empty, for a caller that
// discards the graph once it has the nodes.
enum class Survivors { copied, moved };

void merge_coincident_taxi_points(TaxiGraph& graph, Survivors survivors = Survivors::copied);

}  // namespace tlvn_link::airport_output::test
