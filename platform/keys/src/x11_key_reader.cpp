#include <platform/keys/key_state.hpp>
#include <platform/keys/x11_keyboard.hpp>

#include <cstdlib>

namespace platform::keys {

namespace {

// One connection for the process. Never destroyed: the microphone monitor thread is
// never joined and may still be reading while the process exits.
X11Keyboard& process_keyboard() {
    static auto* keyboard = [] {
        const char* name = std::getenv("DISPLAY");
        return new X11Keyboard(name != nullptr ? name : "");
    }();
    return *keyboard;
}

}  // namespace

std::int16_t PlatformKeyReader::key_state(std::int32_t virtual_key) {
    return process_keyboard().key_state(virtual_key);
}

}  // namespace platform::keys
