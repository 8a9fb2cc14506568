#include "tlvn_link/sim_types/star_data.hpp"

namespace tlvn_link::sim_types {

StarData StarData::from_wire(const StarDataWire& wire) { return procedure_from_wire<StarData>(wire); }

}  // namespace tlvn_link::sim_types
