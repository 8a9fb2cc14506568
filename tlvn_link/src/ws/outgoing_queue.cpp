#include "tlvn_link/ws/outgoing_queue.hpp"

#include <algorithm>

namespace tlvn_link::ws {

struct Sender::Handle {
    explicit Handle(std::shared_ptr<OutgoingQueue> queue) : queue(std::move(queue)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { queue->producer_released(); }
    std::shared_ptr<OutgoingQueue> queue;
};

bool Sender::send(std::string_view text) const { return handle_ && handle_->queue->push(text); }

void QueueBudget::join(OutgoingQueue* queue) {
    std::lock_guard lock(members_mutex_);
    members_.push_back(queue);
}

void QueueBudget::leave(OutgoingQueue* queue) {
    std::lock_guard lock(members_mutex_);
    members_.erase(std::find(members_.begin(), members_.end(), queue));
}

std::shared_ptr<OutgoingQueue> QueueBudget::largest() {
    std::lock_guard lock(members_mutex_);
    OutgoingQueue* found = nullptr;
    const auto held = [](const OutgoingQueue* member) { return member->backlog() + member->received(); };
    for (OutgoingQueue* member : members_)
        if (found == nullptr || held(member) > held(found)) found = member;
    // Nothing when it is being destroyed, which gives its bytes back anyway;
    // only the one found is locked, so no last reference ends here.
    return found == nullptr ? nullptr : found->weak_from_this().lock();
}

std::shared_ptr<OutgoingQueue> OutgoingQueue::create(std::size_t byte_cap, std::shared_ptr<QueueBudget> budget) {
    auto queue = std::shared_ptr<OutgoingQueue>(new OutgoingQueue(byte_cap, std::move(budget)));
    if (queue->budget_) queue->budget_->join(queue.get());
    return queue;
}

OutgoingQueue::~OutgoingQueue() {
    if (!budget_) return;
    budget_->leave(this);
    budget_->remove(queued_bytes_ + received_bytes_);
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

void OutgoingQueue::set_overflow(std::function<void(const Overflow&)> overflow) {
    std::lock_guard lock(mutex_);
    overflow_ = std::move(overflow);
}

bool OutgoingQueue::push(std::string_view text) {
    std::function<void()> wake;
    std::shared_ptr<OutgoingQueue> largest;
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        if (dropping_) return false;
        const std::size_t cost = text.size() + per_message_bytes;
        queued = cost <= byte_cap_ - queued_bytes_;
        if (queued) {
            messages_.emplace_back(text);
            queued_bytes_ += cost;
            if (budget_ && budget_->add(cost)) largest = budget_->largest();
            wake = notify_;
        }
    }
    if (!queued) {
        overflow(Overflow::Cause::own_cap);
        return false;
    }
    // This queue itself when it holds most.
    if (largest) largest->overflow(Overflow::Cause::budget);
    if (wake) wake();
    return largest.get() != this;
}

void OutgoingQueue::overflow(Overflow::Cause cause) {
    std::deque<std::string> released;
    std::function<void(const Overflow&)> tell;
    Overflow what{cause, cause == Overflow::Cause::own_cap ? byte_cap_ : budget_->byte_bound(), 0};
    {
        std::lock_guard lock(mutex_);
        what.backlog = queued_bytes_;
        what.received = received_bytes_;
        tell = std::move(overflow_);
        if (!start_dropping(released)) return;
        overflowed_ = true;
        // The connection lets go of them as it closes.
        if (budget_) budget_->remove(received_bytes_);
        received_bytes_ = 0;
    }
    // Freed before the consumer hears of it, so that what it gives back to
    // the system includes these.
    released.clear();
    if (tell) tell(what);
}

bool OutgoingQueue::start_dropping(std::deque<std::string>& released) {
    if (dropping_) return false;
    dropping_ = true;
    released.swap(messages_);
    released_bytes_ = std::max(released_bytes_, queued_bytes_.load());
    drop_bytes(queued_bytes_);
    notify_ = nullptr;
    overflow_ = nullptr;
    return true;
}

void OutgoingQueue::drop_bytes(std::size_t bytes) {
    queued_bytes_ -= bytes;
    if (budget_) budget_->remove(bytes);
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
    if (!dropping_) drop_bytes(text_size + per_message_bytes);
}

std::size_t OutgoingQueue::consumer_ended() {
    // Freed after the mutex is released.
    std::deque<std::string> released;
    std::lock_guard lock(mutex_);
    (void)start_dropping(released);
    return released_bytes_;
}

bool OutgoingQueue::hold_received(std::size_t bytes) {
    std::shared_ptr<OutgoingQueue> largest;
    {
        std::lock_guard lock(mutex_);
        if (overflowed_) return false;
        const std::size_t before = received_bytes_.exchange(bytes);
        if (budget_ && bytes > before && budget_->add(bytes - before)) largest = budget_->largest();
        if (budget_ && bytes < before) budget_->remove(before - bytes);
    }
    // This queue itself when it holds most.
    if (largest) largest->overflow(Overflow::Cause::budget);
    return largest.get() != this;
}

bool OutgoingQueue::overflowed() {
    std::lock_guard lock(mutex_);
    return overflowed_;
}

}  // namespace tlvn_link::ws
