// A process's memory as Linux reports it in /proc/<pid>/status.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace tlvn_harness {

// The value of a memory line ("VmRSS", "VmHWM", ...) in KiB; nothing when the
// process is gone or has no such line.
[[nodiscard]] std::optional<std::uint64_t> process_memory_kib(pid_t pid, std::string_view field);

}  // namespace tlvn_harness
