// The expected answer for the fixture airport ZZTS, written out by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace facility_test {

// The answer for the fixture airport under the full definition, one message
// per number: indentation is nesting, a line holds siblings.
constexpr const char* kOutline = R"(
0
  1
    23 23 23 23 23 23
  1
    23 23 23 23 23 23
  15 15 15
  17 17 17
  16 16 16 16 16 16
  3 3 3 3
  14 14 14 14 14
  2 2 2
  5
    6
      7 7
    6
      7
    8 8
    9 9
  5
    6
      7
    8
    9
  11
    7
    13
      7 7
    12
      7
  11
    7 7
  10
    7 7
    13
      7
    12
      7
  10
    7
    12
      7
)";

struct Expected {
    std::uint32_t type;
    std::size_t parent;  // index in the stream; npos for the airport
};

// The traffic definition drops the pavement, parking, name, path and point
// lines, all of which are leaves.
inline std::vector<Expected> outline(bool full) {
    constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::vector<Expected> out;
    std::vector<std::size_t> last_at_depth;
    std::istringstream lines(kOutline);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        const std::size_t depth = line.find_first_not_of(' ') / 2;
        std::istringstream types(line);
        for (std::uint32_t type; types >> type;) {
            if (!full && (type == 23 || type == 15 || type == 17 || type == 16 || type == 14)) continue;
            last_at_depth.resize(depth + 1);
            out.push_back({type, depth == 0 ? npos : last_at_depth[depth - 1]});
            last_at_depth[depth] = out.size() - 1;
        }
    }
    return out;
}

inline std::vector<std::uint32_t> outline_types(bool full) {
    std::vector<std::uint32_t> types;
    for (const auto& e : outline(full)) types.push_back(e.type);
    return types;
}

}  // namespace facility_test
