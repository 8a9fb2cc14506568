/*
 * Works out how many connections this process can keep open from its open-descriptor limit, and
 * can first raise the soft limit to the hard one so that the later reading finds more room.
 */
#include "tlvn_link/ws/descriptor_limit.hpp"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace tlvn_link::ws {
namespace {

// Windows, and a limit that cannot be read.
[[maybe_unused]] constexpr std::size_t fixed_connection_bound = 1024;

}  // namespace

void raise_descriptor_limit() {
#ifndef _WIN32
    rlimit limit{};
    // A failed read, or a soft limit already at the hard one, leaves the limit alone.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
    limit.rlim_cur = limit.rlim_max;
    (void)::setrlimit(RLIMIT_NOFILE, &limit);
#endif
}

std::size_t connection_bound_for(std::size_t descriptor_limit) {
    // For example, a limit of 1024 is above 128 and gives 960; a limit of 100 gives 50.
    return descriptor_limit > 2 * descriptor_reserve ? descriptor_limit - descriptor_reserve : descriptor_limit / 2;
}

std::size_t connection_bound() {
#ifdef _WIN32
    return fixed_connection_bound;
#else
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return fixed_connection_bound;
    // RLIM_INFINITY reads as the largest number.
    return connection_bound_for(static_cast<std::size_t>(limit.rlim_cur));
#endif
}

}  // namespace tlvn_link::ws
