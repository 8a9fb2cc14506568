#include "console_writer.hpp"

#include <utility>

#include <fmt/format.h>

namespace tlvn_link::logging {

std::string dropped_line(std::uint64_t count) {
    return fmt::format("Standard output blocked: {} lines dropped\n", count);
}

ConsoleWriter::ConsoleWriter(std::unique_ptr<Output> output, std::size_t byte_bound)
    : output_(std::move(output)), byte_bound_(byte_bound), thread_([this] { run(); }) {}

ConsoleWriter::~ConsoleWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// What an entry holds against the bound: its texts and the queue's own
// bookkeeping. A drop count holds nothing.
std::size_t ConsoleWriter::cost(const Entry& entry) {
    if (const auto* record = std::get_if<Record>(&entry))
        return sizeof(Entry) + record->message.payload.size() + record->target.size();
    if (const auto* line = std::get_if<std::string>(&entry)) return sizeof(Entry) + line->size();
    return 0;
}

bool ConsoleWriter::push_record(const spdlog::details::log_msg& message) {
    return push(
        Record{spdlog::details::log_msg_buffer(message), message.source.filename ? message.source.filename : ""});
}

bool ConsoleWriter::push_line(std::string_view text) { return push(std::string(text)); }

bool ConsoleWriter::push(Entry entry) {
    const std::size_t bytes = cost(entry);
    {
        std::lock_guard lock(mutex_);
        if (!queue_.empty() && queued_bytes_ + bytes > byte_bound_) {
            // Drops in a row are one entry; it costs nothing against the
            // bound, and there is at most one between two written entries.
            if (auto* dropped = std::get_if<Dropped>(&queue_.back()))
                ++dropped->count;
            else
                queue_.emplace_back(Dropped{1});
            return false;
        }
        queue_.push_back(std::move(entry));
        queued_bytes_ += bytes;
    }
    wake_.notify_one();
    return true;
}

bool ConsoleWriter::drain_for(std::chrono::milliseconds bound) {
    if (std::this_thread::get_id() == thread_.get_id()) return false;
    std::unique_lock lock(mutex_);
    return drained_.wait_for(lock, bound, [this] { return queue_.empty() && !writing_; });
}

void ConsoleWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        queued_bytes_ -= cost(entry);
        writing_ = true;
        lock.unlock();
        write(entry);
        lock.lock();
        writing_ = false;
        if (queue_.empty()) drained_.notify_all();
    }
}

void ConsoleWriter::write(Entry& entry) {
    try {
        if (auto* record = std::get_if<Record>(&entry)) {
            record->message.source.filename = record->target.c_str();
            output_->record(record->message);
        } else if (auto* line = std::get_if<std::string>(&entry)) {
            output_->line(*line);
        } else {
            output_->line(dropped_line(std::get<Dropped>(entry).count));
        }
    } catch (...) {
        // Standard output failed this entry; the next one tries again.
    }
}

}  // namespace tlvn_link::logging
