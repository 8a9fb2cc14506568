// The resident-memory figures of a run.
#pragma once

#include <cstdint>

namespace tlvn_load {

struct MemoryFigures {
    std::uint64_t start_kib = 0;
    std::uint64_t peak_kib = 0;
    std::uint64_t end_kib = 0;

    void sample(std::uint64_t kib);
};

}  // namespace tlvn_load
