#include "tlvn_link/ws/connection_rules.hpp"

#include "tlvn_link/ws/descriptor_limit.hpp"

namespace tlvn_link::ws {

ConnectionRules standard_rules() {
    // The silent upgrades' share follows from the bound given here.
    return ConnectionRules{.connection_bound = connection_bound()};
}

}  // namespace tlvn_link::ws
