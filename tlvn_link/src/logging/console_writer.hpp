// The one writer of standard output: log records and standard-output lines
// queue here and a thread of its own writes them, so that no caller ever waits
// on standard output. While the output takes nothing, the queue fills up to a
// byte bound; past it entries are dropped and counted, and once the output
// takes them again one line says how many went, where they would have been.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include <spdlog/details/log_msg_buffer.h>

namespace tlvn_link::logging {

// The line that stands for count dropped entries, line feed included.
[[nodiscard]] std::string dropped_line(std::uint64_t count);

class ConsoleWriter {
public:
    // Standard output itself, called on the writer's thread only; a call may
    // block for as long as the output takes nothing.
    class Output {
    public:
        virtual ~Output() = default;
        virtual void record(const spdlog::details::log_msg& message) = 0;
        virtual void line(std::string_view text) = 0;
    };

    // byte_bound: how much may wait; an entry that finds the queue empty is
    // taken whatever its size.
    ConsoleWriter(std::unique_ptr<Output> output, std::size_t byte_bound);
    // Writes what is queued, then ends its thread.
    ~ConsoleWriter();
    ConsoleWriter(const ConsoleWriter&) = delete;
    ConsoleWriter& operator=(const ConsoleWriter&) = delete;

    // Never wait for the output; false when the entry was dropped.
    bool push_record(const spdlog::details::log_msg& message);
    bool push_line(std::string_view text);

    // Waits at most bound until everything queued has been written; false
    // when it has not (at once on the writer's own thread).
    bool drain_for(std::chrono::milliseconds bound);

private:
    struct Record {
        spdlog::details::log_msg_buffer message;
        // The message's target, which the record shows; owned here, since
        // the caller's text may be gone by the time it is written.
        std::string target;
    };
    struct Dropped {
        std::uint64_t count = 0;
    };
    using Entry = std::variant<Record, std::string, Dropped>;

    static std::size_t cost(const Entry& entry);
    bool push(Entry entry);
    void run();
    void write(Entry& entry);

    std::unique_ptr<Output> output_;
    const std::size_t byte_bound_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::deque<Entry> queue_;
    std::size_t queued_bytes_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tlvn_link::logging
