// The program with a monitor that a test can hold: while "monitor.hold"
// exists in the working folder, a command the monitor has read is not marked
// done. "monitor.held" tells the test that the monitor holds one.
#include "support/hold_file.hpp"
#include "tlvn_link/startup/runtime.hpp"

namespace {

void hold_while_asked() { tlvn_e2e::wait_while_held("monitor.hold", "monitor.held"); }

}  // namespace

int main(int argc, char** argv) {
    tlvn_link::startup::run_program(argc, argv, {.before_command_is_done = hold_while_asked});
}
