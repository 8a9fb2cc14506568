#include <platform/keys/key_state.hpp>

#include <windows.h>

namespace platform::keys {

namespace {
// Virtual-key codes are 1..254; anything else from the configuration is
// never a key, so user32 is not asked about it.
constexpr bool is_virtual_key_code(std::int32_t code) { return code >= 1 && code <= 254; }
}  // namespace

std::int16_t PlatformKeyReader::key_state(std::int32_t virtual_key) {
    if (!is_virtual_key_code(virtual_key)) {
        return key_up;
    }
    return static_cast<std::int16_t>(GetAsyncKeyState(static_cast<int>(virtual_key)));
}

}  // namespace platform::keys
