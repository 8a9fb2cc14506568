// The program's arguments as UTF-8 texts, the program name first.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tlvn_link::startup {

// Nothing when an element is not valid Unicode. On Windows the arguments
// come from the wide command line and argv is not used.
[[nodiscard]] std::optional<std::vector<std::string>> command_line(int argc, char** argv);

#ifdef _WIN32
// The elements of a wide command line as UTF-8; nothing when one is not
// valid UTF-16.
[[nodiscard]] std::optional<std::vector<std::string>> command_line_from_wide(int count,
                                                                             const wchar_t* const* arguments);
#endif

}  // namespace tlvn_link::startup
