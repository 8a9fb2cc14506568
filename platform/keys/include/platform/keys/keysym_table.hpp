// Linux only: which X11 keysyms stand for a Windows virtual-key code.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::keys {

// The key is down when any of the returned keysyms is down (VK_SHIFT is
// either shift key, for instance). Empty for codes with no key here.
std::vector<std::uint32_t> keysyms_for_virtual_key(std::int32_t virtual_key);

}  // namespace platform::keys
