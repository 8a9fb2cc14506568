// The log's roll thread: stores each file that has rolled (store_roll), in
// the order they rolled, so that a record's write only renames the file and
// never waits for its compression. It is a thread of its own, not the
// standard-output writer's, which may be stuck for as long as nothing reads
// standard output. A roll that fails stays first and is tried again when the
// next file rolls, so that no newer roll is ever stored before it. Its
// failures go to standard error, never into the log.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

namespace tlvn_link::logging {

class RollThread {
public:
    RollThread(std::filesystem::path log_path, std::function<void()> before_rolled_files_move);
    // Stores what was handed over, then ends its thread.
    ~RollThread();
    RollThread(const RollThread&) = delete;
    RollThread& operator=(const RollThread&) = delete;

    // Never waits for a roll.
    void store(std::filesystem::path rolled);

    // Waits until every file handed over so far has been tried.
    void wait_until_idle();

private:
    void run();
    // Stores the waiting files, oldest first, up to the first that fails.
    void store_waiting(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path log_path_;
    const std::function<void()> before_rolled_files_move_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::filesystem::path> waiting_;
    std::uint64_t handed_over_ = 0;
    std::uint64_t tried_ = 0;
    bool storing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tlvn_link::logging
