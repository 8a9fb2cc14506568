#include "tlvn_link/sim_types/pavement_data.hpp"

namespace tlvn_link::sim_types {

PavementData PavementData::from_wire(const PavementDataWire& wire) {
    return PavementData{wire.length, wire.width, wire.enable};
}

}  // namespace tlvn_link::sim_types
