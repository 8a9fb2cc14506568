// The program with outgoing queues that hold 256 KiB and a budget of 4 MiB
// for all clients together, so that a test reaches either in a moment.
#include "tlvn_link/startup/runtime.hpp"
#include "tlvn_link/ws/connection_rules.hpp"

namespace {

tlvn_link::ws::ConnectionRules small_queue_rules() {
    tlvn_link::ws::ConnectionRules rules = tlvn_link::ws::standard_rules();
    rules.queue_byte_cap = 256 * 1024;
    rules.total_queue_byte_bound = 4 * 1024 * 1024;
    return rules;
}

}  // namespace

int main(int argc, char** argv) {
    tlvn_link::startup::run_program(argc, argv, {.connection_rules = small_queue_rules});
}
