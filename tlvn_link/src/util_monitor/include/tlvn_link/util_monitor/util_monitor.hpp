// The util_monitor thread: finishes the JSON commands handed over by the
// command handler.
#pragma once

#include "tlvn_link/util_monitor/util_monitor_hold.hpp"

namespace tlvn_link::util_monitor {

// The thread's body: util_monitor_loop, which never returns.
void util_monitor_thread(BeforeCommandIsDone before_command_is_done);

// Forever: util_monitor_pass; whenever it found nothing, waits for the
// command wake-up, at most 500 ms, then passes again.
[[noreturn]] void util_monitor_loop(BeforeCommandIsDone before_command_is_done);

// One pass: when a command is handed over and not yet done, takes its text,
// reads it, runs before_command_is_done and marks it done; returns false
// (nothing taken) otherwise.
bool util_monitor_pass(BeforeCommandIsDone before_command_is_done = no_hold);

}  // namespace tlvn_link::util_monitor
