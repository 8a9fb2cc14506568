// The record layout shared by both outputs:
// "%Y-%m-%d %H:%M:%S.<nanoseconds> [LEVEL] <target:line>:message\r\n".
#pragma once

#include <memory>

#include <spdlog/formatter.h>

namespace tlvn_link::logging {

std::unique_ptr<spdlog::formatter> make_record_formatter();

}  // namespace tlvn_link::logging
