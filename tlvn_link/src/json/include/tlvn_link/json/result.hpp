#pragma once
// Errors as values for the JSON engine: Error, Status (no value) and Result<T>.

#include <cstddef>
#include <string>

#include "tlvn_base/result.hpp"

namespace tlvn_link::json {

// A reader fault and where reading stopped: line is 1-based; column is the
// 1-based byte column of the last byte read on that line (0 before any).
struct Error {
    std::string description;
    std::size_t line = 1;
    std::size_t column = 0;

    // description + " at line L column C"
    [[nodiscard]] std::string message() const;
};

// Success or one Error, one pointer wide.
using Status = tlvn_base::Result<void, Error>;
static_assert(sizeof(Status) == sizeof(void*), "the readers return a Status from every step");
template <class T>
using Result = tlvn_base::Result<T, Error>;

}  // namespace tlvn_link::json
