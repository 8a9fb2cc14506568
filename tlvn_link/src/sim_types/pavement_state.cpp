#include "tlvn_link/sim_types/pavement_state.hpp"

namespace tlvn_link::sim_types {

PavementState advance(PavementState state) noexcept {
    if (state == PavementState::SecondaryOverrun) return PavementState::PrimaryBlastPad;
    return static_cast<PavementState>(static_cast<std::uint8_t>(state) + 1);
}

std::string_view pavement_state_name(PavementState state) noexcept {
    switch (state) {
        case PavementState::PrimaryBlastPad: return "PrimaryBlastPad";
        case PavementState::SecondaryBlastPad: return "SecondaryBlastPad";
        case PavementState::PrimaryThreshold: return "PrimaryThreshold";
        case PavementState::SecondaryThreshold: return "SecondaryThreshold";
        case PavementState::PrimaryOverrun: return "PrimaryOverrun";
        case PavementState::SecondaryOverrun: return "SecondaryOverrun";
    }
    return "PrimaryBlastPad";
}

}  // namespace tlvn_link::sim_types
