/*
 * Reads the export mode from the command line and records it in a hand-off flag. For example,
 * {"prog", "x", "traffic"} gives Traffic, {"prog", "x", "TRAFFIC"} gives Airport, and two elements
 * give None; element 1 is never read.
 */
#include "export_mode.hpp"

#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::startup {

ExportMode export_mode(const std::vector<std::string>& command_line) {
    if (command_line.size() != 3) return ExportMode::None;
    return command_line[2] == "traffic" ? ExportMode::Traffic : ExportMode::Airport;
}

void enable_export_mode(ExportMode mode) noexcept {
    switch (mode) {
        case ExportMode::None: break;
        case ExportMode::Airport: state::AIRPORT_EXPORT_ENABLED.set(); break;
        case ExportMode::Traffic: state::TRAFFIC_EXPORT_ENABLED.set(); break;
    }
}

}  // namespace tlvn_link::startup
