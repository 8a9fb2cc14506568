#include "support/peak_memory.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace tlvn_bench {

std::optional<std::uint64_t> peak_resident_bytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmHWM:")) continue;
        std::istringstream fields(line.substr(6));
        std::uint64_t kib = 0;
        if (fields >> kib) return kib * 1024;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tlvn_bench
