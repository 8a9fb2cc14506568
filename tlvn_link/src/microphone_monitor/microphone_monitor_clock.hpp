// The monitor's monotonic clock and its sleep, behind one seam so that tests
// can run the timing cases on a clock of their own.
#pragma once

#include <chrono>

namespace tlvn_link::microphone_monitor {

class MonitorClock {
public:
    using time_point = std::chrono::steady_clock::time_point;

    virtual ~MonitorClock() = default;
    virtual time_point now() = 0;
    virtual void sleep_for(std::chrono::nanoseconds duration) = 0;
};

// std::chrono::steady_clock and a blocking sleep of the calling thread.
class SteadyMonitorClock final : public MonitorClock {
public:
    time_point now() override;
    void sleep_for(std::chrono::nanoseconds duration) override;
};

}  // namespace tlvn_link::microphone_monitor
