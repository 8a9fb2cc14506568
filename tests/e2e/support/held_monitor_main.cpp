// The test build's monitor seam: while "monitor.hold" exists in the working
// folder, a command the monitor has read is not marked done. "monitor.held"
// tells the test that the monitor holds one.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tlvn_link/util_monitor/util_monitor_hold.hpp"

namespace tlvn_link::manager::util_monitor {

void before_command_is_done() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists("monitor.hold", error)) return;
    std::ofstream("monitor.held").put('\n');
    while (fs::exists("monitor.hold", error)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    fs::remove("monitor.held", error);
}

}  // namespace tlvn_link::manager::util_monitor
