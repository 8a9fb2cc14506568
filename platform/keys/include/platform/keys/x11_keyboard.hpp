// Linux only: key states from the keyboard of one X display.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace platform::keys {

// Connects on the first read, once. Without a reachable display, or after the
// connection is lost, every key is up. Safe to use from several threads.
class X11Keyboard {
public:
    explicit X11Keyboard(std::string display_name);
    X11Keyboard(const X11Keyboard&) = delete;
    X11Keyboard& operator=(const X11Keyboard&) = delete;
    ~X11Keyboard();

    std::int16_t key_state(std::int32_t virtual_key);

private:
    void connect();
    static void mark_lost(void* self);

    std::string display_name_;
    std::mutex mutex_;
    bool tried_ = false;
    bool lost_ = false;
    void* display_ = nullptr;  // Display*, kept out of this header
};

}  // namespace platform::keys
