// The two facility definitions the bridge registers, as their golden files
// beside the collector's definition tests type them out.
#pragma once

#include <string>
#include <vector>

namespace tlvn_test {

// One text a line, in order: the airport definition when full, otherwise the
// traffic one. Empty when the file cannot be read.
[[nodiscard]] std::vector<std::string> facility_definition_texts(bool full);

}  // namespace tlvn_test
