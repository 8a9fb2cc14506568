/*
 * Records the first nonzero, the largest and the latest KiB readings of each sample.
 */
#include "memory.hpp"

#include <algorithm>

namespace tlvn_load {

void MemoryFigures::sample(std::uint64_t kib) {
    if (start_kib == 0) start_kib = kib;
    peak_kib = std::max(peak_kib, kib);
    end_kib = kib;
}

}  // namespace tlvn_load
