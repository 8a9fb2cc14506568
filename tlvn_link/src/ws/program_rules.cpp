#include "tlvn_link/ws/connection_rules.hpp"

namespace tlvn_link::ws {

ConnectionRules program_rules() { return standard_rules(); }

}  // namespace tlvn_link::ws
