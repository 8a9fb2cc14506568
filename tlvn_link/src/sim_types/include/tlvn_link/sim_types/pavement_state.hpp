#pragma once
// Which pavement group of the last runway the next pavement record fills.

#include <cstdint>
#include <string_view>

#include "tlvn_link/json/record.hpp"

namespace tlvn_link::sim_types {

enum class PavementState : std::uint8_t {
    PrimaryBlastPad,
    SecondaryBlastPad,
    PrimaryThreshold,
    SecondaryThreshold,
    PrimaryOverrun,
    SecondaryOverrun,
};

// The next group; after the last one the first again.
[[nodiscard]] PavementState advance(PavementState state) noexcept;

[[nodiscard]] std::string_view pavement_state_name(PavementState state) noexcept;

}  // namespace tlvn_link::sim_types

namespace tlvn_link::json {

// Written as its name; never read back (the field is write-only).
template <>
struct Codec<sim_types::PavementState> {
    static void write(Writer& w, sim_types::PavementState value) { w.string(sim_types::pavement_state_name(value)); }
};

}  // namespace tlvn_link::json
