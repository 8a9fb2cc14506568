// Key state as Windows GetAsyncKeyState reports it: a signed 16-bit value,
// negative while the key is down. Only the sign carries meaning here.
#pragma once

#include <cstdint>

namespace platform::keys {

inline constexpr std::int16_t key_down = INT16_MIN;  // most significant bit set
inline constexpr std::int16_t key_up = 0;

constexpr bool is_down(std::int16_t state) { return state < 0; }

// The monitor reads keys through this so that tests can script them.
class KeyStateReader {
public:
    virtual ~KeyStateReader() = default;
    virtual std::int16_t key_state(std::int32_t virtual_key) = 0;
};

// user32 GetAsyncKeyState on Windows; on Linux the keyboard of the X display
// named by DISPLAY, all keys up when there is none. Codes outside the
// virtual-key range are always up.
class PlatformKeyReader final : public KeyStateReader {
public:
    std::int16_t key_state(std::int32_t virtual_key) override;
};

}  // namespace platform::keys
