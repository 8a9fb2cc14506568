// The util_monitor thread: finishes the JSON commands handed over by the
// command handler.
#pragma once

namespace tlvn_link::manager::util_monitor {

void util_monitor_thread();

}  // namespace tlvn_link::manager::util_monitor
