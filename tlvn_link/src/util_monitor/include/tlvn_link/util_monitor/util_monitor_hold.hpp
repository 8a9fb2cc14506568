// A seam for whole-process tests: a test build of the program passes its own
// to hold the monitor while a command is handed over.
#pragma once

namespace tlvn_link::util_monitor {

// Runs on the monitor thread after it has read a command and before it marks
// it done.
using BeforeCommandIsDone = void (*)();

// The program's own: returns at once.
inline void no_hold() {}

}  // namespace tlvn_link::util_monitor
