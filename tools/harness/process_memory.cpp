/*
 * Scans /proc/PID/status for the line that starts with the field and a colon and reads the number
 * after it; the "kB" unit that follows is left unread.
 */
#include "harness/process_memory.hpp"

#include <fstream>
#include <sstream>
#include <string>

namespace tlvn_harness {

std::optional<std::uint64_t> process_memory_kib(pid_t pid, std::string_view field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with(prefix)) continue;
        std::istringstream value(line.substr(prefix.size()));
        std::uint64_t kib = 0;
        if (value >> kib) return kib;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tlvn_harness
