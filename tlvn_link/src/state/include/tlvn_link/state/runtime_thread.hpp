// Which threads run the asynchronous runtime's handlers. They must never
// wait, so shared code that could pause (a retry after a short delay) asks
// first and does without the pause there.
#pragma once

namespace tlvn_link::state {

// Marks the calling thread as a runtime thread for the rest of its life.
void mark_runtime_thread() noexcept;

[[nodiscard]] bool on_runtime_thread() noexcept;

}  // namespace tlvn_link::state
