#include "manager/util_monitor.hpp"

#include <chrono>
#include <thread>

namespace tlvn_link::manager::util_monitor {

// Placeholder body until the command monitor lands.
void util_monitor_thread() {
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

}  // namespace tlvn_link::manager::util_monitor
