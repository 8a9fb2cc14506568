// A seam for whole-process tests: a test build of the program links its own
// definition to hold the monitor while a command is handed over.
#pragma once

namespace tlvn_link::manager::util_monitor {

// Runs on the monitor thread after it has read a command and before it marks
// it done. The program's own returns at once.
void before_command_is_done();

}  // namespace tlvn_link::manager::util_monitor
