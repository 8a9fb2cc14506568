// For tests only.
#pragma once

namespace tlvn_link::logging::testing {

// Undoes set-up so that one test process can set the facility up again. Not
// safe while other threads log.
void reset();

// Waits until the roll thread has dealt with every file that has rolled so
// far: stored, or failed and kept for the next roll.
void wait_for_rolls();

}  // namespace tlvn_link::logging::testing
