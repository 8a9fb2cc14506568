#include "memory.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace tlvn_load {

std::optional<std::uint64_t> resident_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("VmRSS:")) continue;
        std::istringstream fields(line.substr(6));
        std::uint64_t kib = 0;
        if (fields >> kib) return kib;
    }
    return std::nullopt;
}

void MemoryFigures::sample(std::uint64_t kib) {
    if (start_kib == 0) start_kib = kib;
    peak_kib = std::max(peak_kib, kib);
    end_kib = kib;
}

}  // namespace tlvn_load
