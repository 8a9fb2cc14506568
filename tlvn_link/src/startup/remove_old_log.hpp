// Deletes the previous run's "talverin.log"; its rolled files stay.
#pragma once

#include <string>

namespace tlvn_link::startup {

// Deletes the file at path when its metadata can be read; every error of
// either step is ignored.
void remove_old_log(const std::string& path) noexcept;

}  // namespace tlvn_link::startup
