#include "tlvn_link/ws/outgoing_queue.hpp"

namespace tlvn_link::ws {

struct Sender::Handle {
    explicit Handle(std::shared_ptr<OutgoingQueue> queue) : queue(std::move(queue)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { queue->producer_released(); }
    std::shared_ptr<OutgoingQueue> queue;
};

bool Sender::send(std::string_view text) const { return handle_ && handle_->queue->push(text); }

std::shared_ptr<OutgoingQueue> OutgoingQueue::create(std::size_t byte_cap) {
    return std::shared_ptr<OutgoingQueue>(new OutgoingQueue(byte_cap));
}

Sender OutgoingQueue::make_sender() {
    {
        std::lock_guard lock(mutex_);
        ++producers_;
    }
    return Sender(std::make_shared<Sender::Handle>(shared_from_this()));
}

void OutgoingQueue::set_notify(std::function<void()> notify) {
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
}

void OutgoingQueue::set_overflow(std::function<void()> overflow) {
    std::lock_guard lock(mutex_);
    overflow_ = std::move(overflow);
}

bool OutgoingQueue::push(std::string_view text) {
    std::function<void()> wake;
    std::deque<std::string> released;
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        if (dropping_) return false;
        const std::size_t cost = text.size() + per_message_bytes;
        if (cost > byte_cap_ - queued_bytes_) {
            dropping_ = true;
            overflowed_ = true;
            released.swap(messages_);
            queued_bytes_ = 0;
            wake = std::move(overflow_);
            notify_ = nullptr;
        } else {
            messages_.emplace_back(text);
            queued_bytes_ += cost;
            queued = true;
            wake = notify_;
        }
    }
    // On overflow the dropped texts are freed here, outside the mutex.
    if (wake) wake();
    return queued;
}

void OutgoingQueue::producer_released() {
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        if (--producers_ != 0) return;
        closed_ = true;
        notify = notify_;
    }
    if (notify) notify();
}

bool OutgoingQueue::take_all(std::deque<std::string>& out) {
    std::lock_guard lock(mutex_);
    while (!messages_.empty()) {
        out.push_back(std::move(messages_.front()));
        messages_.pop_front();
    }
    return closed_;
}

void OutgoingQueue::written(std::size_t text_size) {
    std::lock_guard lock(mutex_);
    // Nothing to give back once an overflow or the consumer's end reset it.
    if (!dropping_) queued_bytes_ -= text_size + per_message_bytes;
}

void OutgoingQueue::consumer_ended() {
    std::lock_guard lock(mutex_);
    dropping_ = true;
    messages_.clear();
    queued_bytes_ = 0;
    notify_ = nullptr;
    overflow_ = nullptr;
}

bool OutgoingQueue::overflowed() {
    std::lock_guard lock(mutex_);
    return overflowed_;
}

}  // namespace tlvn_link::ws
