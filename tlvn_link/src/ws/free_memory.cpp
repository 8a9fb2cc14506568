#include "tlvn_link/ws/free_memory.hpp"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tlvn_link::ws {

void limit_kept_free_memory() {
#ifdef __GLIBC__
    // Setting either stops glibc moving both as blocks come and go.
    (void)mallopt(M_TRIM_THRESHOLD, static_cast<int>(large_release));
    (void)mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

void give_back_free_memory() {
#ifdef __GLIBC__
    (void)malloc_trim(0);
#endif
}

}  // namespace tlvn_link::ws
