// The program with a log file that rolls at 64 KiB and a roll that a test can
// hold: while "log_roll.hold" exists in the working folder, a rolled file,
// once compressed, waits before the rolled files move. "log_roll.held" tells
// the test that one waits.
#include "support/hold_file.hpp"
#include "tlvn_link/startup/runtime.hpp"

namespace {

void hold_while_asked() { tlvn_e2e::wait_while_held("log_roll.hold", "log_roll.held"); }

}  // namespace

int main(int argc, char** argv) {
    tlvn_link::startup::run_program(
        argc, argv, {.log_rolls = {.roll_size = 64 * 1024, .before_rolled_files_move = hold_while_asked}});
}
