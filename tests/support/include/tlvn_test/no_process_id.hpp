// An id that no process has, as one that ended would leave in names behind
// it: Linux gives ids below its bound only.
#pragma once

#include <fstream>
#include <string>

namespace tlvn_test {

// "0" when the bound cannot be read.
[[nodiscard]] inline std::string no_process_id() {
    std::ifstream bound("/proc/sys/kernel/pid_max");
    unsigned long pid_max = 0;
    bound >> pid_max;
    return std::to_string(pid_max);
}

}  // namespace tlvn_test
