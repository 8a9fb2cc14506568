#include "roll_thread.hpp"

#include <exception>
#include <string>
#include <utility>

#include "file_failure.hpp"
#include "rolled_files.hpp"

namespace tlvn_link::logging {

RollThread::RollThread(std::filesystem::path log_path, std::function<void()> before_rolled_files_move)
    : log_path_(std::move(log_path)),
      before_rolled_files_move_(std::move(before_rolled_files_move)),
      thread_([this] { run(); }) {}

RollThread::~RollThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void RollThread::store(std::filesystem::path rolled) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(rolled));
        ++handed_over_;
    }
    wake_.notify_one();
}

void RollThread::wait_until_idle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !storing_ && tried_ == handed_over_; });
}

void RollThread::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || tried_ != handed_over_; });
        if (tried_ == handed_over_) return;
        tried_ = handed_over_;
        storing_ = true;
        store_waiting(lock);
        storing_ = false;
        idle_.notify_all();
    }
}

void RollThread::store_waiting(std::unique_lock<std::mutex>& lock) {
    while (!waiting_.empty()) {
        // Only this thread takes files off, so the first stays first while
        // the lock is let go.
        const std::filesystem::path rolled = waiting_.front();
        lock.unlock();
        std::string failure;
        try {
            if (auto stored = store_roll(rolled, log_path_, before_rolled_files_move_); !stored)
                failure = std::move(stored).error();
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (!failure.empty()) report_file_failure(failure + "; kept as " + rolled.string() + " for the next roll");
        lock.lock();
        if (!failure.empty()) return;
        waiting_.pop_front();
    }
}

}  // namespace tlvn_link::logging
