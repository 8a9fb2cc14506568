#include "ws/process_end.hpp"

#include <cstdio>
#include <cstdlib>

namespace tlvn_link::ws {

void end_process(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
}

}  // namespace tlvn_link::ws
