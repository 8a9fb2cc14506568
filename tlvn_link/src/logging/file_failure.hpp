// Failures of the log file and its rolls: they cannot go into the log, so
// they go to standard error, and logging goes on.
#pragma once

#include <string_view>

namespace tlvn_link::logging {

void report_file_failure(std::string_view text);

}  // namespace tlvn_link::logging
