#include "ws/outgoing_queue.hpp"

namespace tlvn_link::ws {

struct Sender::Handle {
    explicit Handle(std::shared_ptr<OutgoingQueue> queue) : queue(std::move(queue)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { queue->producer_released(); }
    std::shared_ptr<OutgoingQueue> queue;
};

bool Sender::send(std::string_view text) const { return handle_ && handle_->queue->push(text); }

std::shared_ptr<OutgoingQueue> OutgoingQueue::create() {
    return std::shared_ptr<OutgoingQueue>(new OutgoingQueue());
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

bool OutgoingQueue::push(std::string_view text) {
    std::function<void()> notify;
    {
        std::lock_guard lock(mutex_);
        if (consumer_ended_) return false;
        messages_.emplace_back(text);
        notify = notify_;
    }
    if (notify) notify();
    return true;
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

void OutgoingQueue::consumer_ended() {
    std::lock_guard lock(mutex_);
    consumer_ended_ = true;
    messages_.clear();
    notify_ = nullptr;
}

}  // namespace tlvn_link::ws
