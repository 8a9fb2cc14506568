/*
 * Reads the golden definition file that full chooses from the folder the build defines, one text
 * per line; a file that cannot be opened fails the first getline and gives an empty list.
 */
#include "tlvn_test/facility_definition_files.hpp"

#include <fstream>

namespace tlvn_test {

std::vector<std::string> facility_definition_texts(bool full) {
    std::ifstream in(std::string(TLVN_FACILITY_DEFINITIONS_DIR) + "/" +
                     (full ? "airport_definition_444.txt" : "traffic_definition_333.txt"));
    std::vector<std::string> texts;
    for (std::string line; std::getline(in, line);) texts.push_back(line);
    return texts;
}

}  // namespace tlvn_test
