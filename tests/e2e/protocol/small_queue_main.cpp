// The program's rules for a test build whose outgoing queues hold 256 KiB, so
// that a test reaches the cap in a moment.
#include "tlvn_link/ws/connection_rules.hpp"

namespace tlvn_link::ws {

ConnectionRules program_rules() {
    ConnectionRules rules = standard_rules();
    rules.queue_byte_cap = 256 * 1024;
    return rules;
}

}  // namespace tlvn_link::ws
