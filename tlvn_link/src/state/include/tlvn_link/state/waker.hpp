// What ends one coroutine's wait from any thread, as a lock or a wake-up
// keeps it for each of its waiters. Made by WakeTimer (wake_timer.hpp), which
// says how long it may be kept.
#pragma once

#include <functional>

namespace tlvn_link::state {

struct Waker {
    const void* wait = nullptr;  // the wait it ends, to find it again
    std::function<void()> wake;
};

}  // namespace tlvn_link::state
