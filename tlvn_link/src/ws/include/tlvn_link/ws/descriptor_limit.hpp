// How many connections the process can hold open: every one takes a
// descriptor, and files, the log and the simulator need some of their own.
#pragma once

#include <cstddef>

namespace tlvn_link::ws {

// Descriptors kept for everything but connections: the log, airport files and
// their temporaries, raw dumps, configuration reads, the simulator's socket,
// the runtime's own.
inline constexpr std::size_t descriptor_reserve = 64;

// Raises this process's soft limit on open descriptors to its hard limit. A
// limit that cannot be raised stays as it is. Nothing to do on Windows.
void raise_descriptor_limit();

// The connection bound a descriptor limit leaves room for: the limit less the
// reserve, or half of a limit too small for that.
[[nodiscard]] std::size_t connection_bound_for(std::size_t descriptor_limit);

// The bound for this process: from its soft descriptor limit on Linux; a
// fixed number on Windows, whose sockets are bounded by memory only.
[[nodiscard]] std::size_t connection_bound();

}  // namespace tlvn_link::ws
