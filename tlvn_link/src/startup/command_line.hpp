// The program's arguments as UTF-8 texts, the program name first.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tlvn_link::startup {

// Nothing when an element is not valid Unicode. On Windows the arguments
// come from the wide command line and argv is not used.
[[nodiscard]] std::optional<std::vector<std::string>> command_line(int argc, char** argv);

}  // namespace tlvn_link::startup
