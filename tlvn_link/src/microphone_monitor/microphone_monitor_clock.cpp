#include "microphone_monitor_clock.hpp"

#include <thread>

namespace tlvn_link::microphone_monitor {

MonitorClock::time_point SteadyMonitorClock::now() { return std::chrono::steady_clock::now(); }

void SteadyMonitorClock::sleep_for(std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace tlvn_link::microphone_monitor
