// Alone in its file, so that a test build's definition replaces it at link
// time.
#include "tlvn_link/util_monitor/util_monitor_hold.hpp"

namespace tlvn_link::manager::util_monitor {

void before_command_is_done() {}

}  // namespace tlvn_link::manager::util_monitor
