// Reply latencies by the kind of reply, and their percentiles.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "command_mix.hpp"

namespace tlvn_load {

// The p-th percentile (0..100) by nearest rank, in the samples' unit; 0 when
// there are none. Sorts the samples.
[[nodiscard]] std::uint32_t percentile(std::vector<std::uint32_t>& samples, double p);

// Microseconds from a command's sending to its reply.
struct Latencies {
    std::array<std::vector<std::uint32_t>, reply_kinds> by_reply;

    void add(Reply reply, std::uint32_t us) { by_reply[static_cast<std::size_t>(reply)].push_back(us); }
    void merge(const Latencies& other);
    [[nodiscard]] std::vector<std::uint32_t> all() const;
};

}  // namespace tlvn_load
