/*
 * Converts one raw parking place into a Gate. The type goes through gate_category and both name
 * codes through parking_name_text.
 */
#include "tlvn_link/airport_output/gate.hpp"

#include "output_code_tables.hpp"

namespace tlvn_link::airport_output {

Gate Gate::from_raw(const sim_types::GateData& raw) {
    Gate g;
    g.gateType = gate_category(raw.gate_type);
    g.gateName = parking_name_text(raw.name);
    g.gateNumber = raw.number;
    g.gateSuffix = parking_name_text(raw.suffix);
    g.radius = raw.radius;
    g.biasX = raw.bias_x;
    g.biasZ = raw.bias_z;
    // Only orientation 1 counts as pushback.
    g.pushback = raw.orientation == 1;
    g.heading = raw.heading;
    return g;
}

}  // namespace tlvn_link::airport_output
