// Giving freed memory back to the system. The allocator keeps what a large
// message or queue leaves behind for itself unless asked.
#pragma once

#include <cstddef>

namespace tlvn_link::ws {

// A release of this much is worth giving back.
inline constexpr std::size_t large_release = std::size_t{1} << 20;

// Sets the allocator up, once at the start, so that what
// give_back_free_memory gives back is nearly all it holds free. glibc, left
// to itself, lets the free top of each thread's heap grow to 64 MiB before
// it gives it back as large blocks come and go, and malloc_trim does not
// reach those tops: here a top past a large release goes back as it is
// freed. Blocks up to 32 MiB stay in the heaps, where glibc would come to
// keep them anyway. Nothing elsewhere.
void limit_kept_free_memory();

// Gives back what the allocator holds free (glibc's malloc_trim); nothing
// elsewhere.
void give_back_free_memory();

}  // namespace tlvn_link::ws
