#include <platform/keys/key_state.hpp>
#include <platform/keys/keysym_table.hpp>
#include <platform/keys/x11_keyboard.hpp>

#include <X11/Xlib.h>

#include <utility>

namespace platform::keys {

namespace {

Display* as_display(void* display) { return static_cast<Display*>(display); }

bool keycode_down(const char (&keymap)[32], KeyCode code) {
    return code != 0 && (keymap[code / 8] & (1 << (code % 8))) != 0;
}

}  // namespace

X11Keyboard::X11Keyboard(std::string display_name) : display_name_(std::move(display_name)) {}

X11Keyboard::~X11Keyboard() {
    if (display_ != nullptr && !lost_) {
        XCloseDisplay(as_display(display_));
    }
}

// Xlib ends the process when the server goes away unless told otherwise;
// here the keyboard only goes quiet.
void X11Keyboard::mark_lost(void* self) { static_cast<X11Keyboard*>(self)->lost_ = true; }

void X11Keyboard::connect() {
    tried_ = true;
    if (display_name_.empty()) {
        return;
    }
    display_ = XOpenDisplay(display_name_.c_str());
    if (display_ != nullptr) {
        XSetIOErrorExitHandler(
            as_display(display_), [](Display*, void* self) { mark_lost(self); }, this);
    }
}

std::int16_t X11Keyboard::key_state(std::int32_t virtual_key) {
    const auto keysyms = keysyms_for_virtual_key(virtual_key);
    if (keysyms.empty()) {
        return key_up;
    }
    std::lock_guard lock(mutex_);
    if (!tried_) {
        connect();
    }
    if (display_ == nullptr || lost_) {
        return key_up;
    }
    char keymap[32] = {};
    XQueryKeymap(as_display(display_), keymap);
    if (lost_) {
        return key_up;
    }
    for (const auto keysym : keysyms) {
        if (keycode_down(keymap, XKeysymToKeycode(as_display(display_), keysym))) {
            return key_down;
        }
    }
    return key_up;
}

}  // namespace platform::keys
