/*
 * A thread-local boolean, false on every new thread, records whether the current thread has been
 * marked; nothing unmarks it.
 */
#include "tlvn_link/state/runtime_thread.hpp"

namespace tlvn_link::state {
namespace {

thread_local bool runtime_thread = false;

}  // namespace

void mark_runtime_thread() noexcept { runtime_thread = true; }

bool on_runtime_thread() noexcept { return runtime_thread; }

}  // namespace tlvn_link::state
