// Lets a few threads start at the same moment. Not std::latch: in the MinGW
// build's standard library (GCC 12) its wait checks the count and then sleeps
// without holding the lock the wake-up takes, so a wake-up in between is lost
// and the thread sleeps for ever.
#pragma once

#include <condition_variable>
#include <mutex>

namespace tlvn_test {

class StartGate {
public:
    explicit StartGate(int count) : waiting_for_(count) {}

    void arrive_and_wait() {
        std::unique_lock lock(mutex_);
        if (--waiting_for_ <= 0) {
            open_.notify_all();
            return;
        }
        open_.wait(lock, [this] { return waiting_for_ <= 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable open_;
    int waiting_for_;
};

}  // namespace tlvn_test
