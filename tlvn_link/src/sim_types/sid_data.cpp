#include "tlvn_link/sim_types/sid_data.hpp"

namespace tlvn_link::sim_types {

SidData SidData::from_wire(const SidDataWire& wire) { return procedure_from_wire<SidData>(wire); }

}  // namespace tlvn_link::sim_types
