#include "utils/path_calculator.hpp"

namespace tlvn_link::utils::path_calculator {

// Placeholder until the graph lands.
void build_taxi_points_from_paths(TaxiGraph&, const std::vector<sim_types::PathData>&,
                                  const std::vector<sim_types::PointData>&,
                                  const std::vector<sim_types::GateData>&,
                                  const std::vector<sim_types::NameData>&) {}

void merge_coincident_taxi_points(TaxiGraph&) {}

}  // namespace tlvn_link::utils::path_calculator
