// The binding's records: written through the base library's record hook, so
// that they reach the program's logging facility without the binding linking it.
#pragma once

#include "tlvn_base/log_sink.hpp"
#include "tlvn_base/log_targets.hpp"

// The message is made only when its level is on.
#define FLIGHTWIRE_LOG(level, message)                                                                           \
    do {                                                                                                         \
        if (::tlvn_base::log_enabled(::tlvn_base::LogLevel::level))                                              \
            ::tlvn_base::log_write(::tlvn_base::LogLevel::level, ::tlvn_base::log_targets::simconnect, __LINE__, \
                                   (message));                                                                   \
    } while (0)
