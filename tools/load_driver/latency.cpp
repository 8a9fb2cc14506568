/*
 * Computes nearest-rank percentiles over reply latencies. With 10 samples, p 95 gives rank
 * ceil(9.5)=10, the largest sample; p 0 gives rank 0, clamped to 1, the smallest. merge appends
 * another set kind by kind, and all flattens every kind into one vector.
 */
#include "latency.hpp"

#include <algorithm>
#include <cmath>

namespace tlvn_load {

std::uint32_t percentile(std::vector<std::uint32_t>& samples, double p) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

void Latencies::merge(const Latencies& other) {
    for (std::size_t i = 0; i < by_reply.size(); ++i)
        by_reply[i].insert(by_reply[i].end(), other.by_reply[i].begin(), other.by_reply[i].end());
}

std::vector<std::uint32_t> Latencies::all() const {
    std::vector<std::uint32_t> samples;
    for (const auto& kind : by_reply) samples.insert(samples.end(), kind.begin(), kind.end());
    return samples;
}

}  // namespace tlvn_load
