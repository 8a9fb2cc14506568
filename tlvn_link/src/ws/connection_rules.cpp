#include "tlvn_link/ws/connection_rules.hpp"

#include "tlvn_link/ws/descriptor_limit.hpp"

namespace tlvn_link::ws {

ConnectionRules standard_rules() {
    ConnectionRules rules;
    rules.connection_bound = connection_bound();
    return rules;
}

}  // namespace tlvn_link::ws
