// A process's peak resident memory as Linux keeps it ("VmHWM" in
// /proc/<pid>/status).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace tlvn_bench {

// In bytes; nothing when the process or the line cannot be read.
[[nodiscard]] std::optional<std::uint64_t> peak_resident_bytes(pid_t pid);

}  // namespace tlvn_bench
