// For tests only: undoes set-up so that one test process can set the
// facility up again. Not safe while other threads log.
#pragma once

namespace tlvn_link::logging::testing {

void reset();

}  // namespace tlvn_link::logging::testing
