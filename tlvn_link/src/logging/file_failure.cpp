#include "file_failure.hpp"

#include <cstdio>

namespace tlvn_link::logging {

void report_file_failure(std::string_view text) {
    std::fprintf(stderr, "talverin log: %.*s\n", static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
}

}  // namespace tlvn_link::logging
