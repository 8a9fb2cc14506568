// For tests only: puts the process-wide hand-off state back to how a process
// starts, so that tests can run one after another in one process. Not safe
// while other threads use the state.
#pragma once

namespace tlvn_link::state::testing {

// Every flag clear, every shared value its initial content.
void reset();

}  // namespace tlvn_link::state::testing
