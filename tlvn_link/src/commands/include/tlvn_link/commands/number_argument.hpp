// The number argument of "RequestAIInfoData:".
#pragma once

#include <cstdint>
#include <string_view>

namespace tlvn_link::commands {

// The text must be two pieces around one ':'; the second, with Unicode white
// space removed from both ends, a decimal unsigned 32-bit number with an
// optional leading '+'. Anything else gives 0.
[[nodiscard]] std::uint32_t parse_number_argument(std::string_view text);

}  // namespace tlvn_link::commands
