// The export mode chosen on the command line.
#pragma once

#include <string>
#include <vector>

namespace tlvn_link::startup {

enum class ExportMode { None, Airport, Traffic };

// With exactly three elements (program name first) the third selects the
// mode: "traffic" exactly gives Traffic, any other text Airport.
[[nodiscard]] ExportMode export_mode(const std::vector<std::string>& command_line);

// Sets the flag of the mode, if any; nothing is ever cleared.
void enable_export_mode(ExportMode mode) noexcept;

}  // namespace tlvn_link::startup
