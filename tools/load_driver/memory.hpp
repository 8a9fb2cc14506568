// The resident memory of a process, read from /proc, and the figures of a run.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace tlvn_load {

// VmRSS of the process in KiB; nothing once it is gone.
[[nodiscard]] std::optional<std::uint64_t> resident_kib(pid_t pid);

struct MemoryFigures {
    std::uint64_t start_kib = 0;
    std::uint64_t peak_kib = 0;
    std::uint64_t end_kib = 0;

    void sample(std::uint64_t kib);
};

}  // namespace tlvn_load
