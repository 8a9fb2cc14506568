// Writes the airport file (and, in airport export mode, the raw dump and the
// editor copy) for one collected airport. False when its ICAO is refused as
// a file name and nothing was written.
#pragma once

#include <string>
#include <string_view>

#include "tlvn_link/sim_types/json_collector.hpp"

namespace tlvn_link::airport_output::airport_writer {

bool generate_airport_file(const sim_types::JSONCollector& collector);

// Where the raw dump of stem lies, relative to the working folder.
[[nodiscard]] std::string raw_dump_path(std::string_view stem);

}  // namespace tlvn_link::airport_output::airport_writer
