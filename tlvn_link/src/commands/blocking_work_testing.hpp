// For tests only: the program never destroys the executor a job hands back
// to, a test fixture does.
#pragma once

namespace tlvn_link::commands::testing {

// Returns once every job handed to the blocking pool before the call has
// finished, its hand-back to the caller's executor included.
void wait_for_blocking_work();

}  // namespace tlvn_link::commands::testing
