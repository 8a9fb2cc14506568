// The outgoing queue of one connection: any number of producer handles
// (Sender), one consumer (the connection's forwarder). Queuing never blocks
// and never needs the runtime: it pushes under the queue's own mutex and calls
// the consumer's notify function, which posts to the forwarder. What waits is
// capped by bytes, per queue and for all queues of a budget together; a queue
// past either drops everything queued and every later message, and tells the
// consumer once. What its connection holds of a message it receives counts
// with the queue against the budget.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tlvn_link::ws {

class OutgoingQueue;

// What the queues that share it hold together, with what their connections
// hold of messages they are receiving. A push or a received piece that takes
// the total past the bound disconnects the queue whose connection holds the
// most, which is at least as much as was added.
class QueueBudget {
public:
    static std::shared_ptr<QueueBudget> create(std::size_t byte_bound) {
        return std::shared_ptr<QueueBudget>(new QueueBudget(byte_bound));
    }

    [[nodiscard]] std::size_t byte_bound() const noexcept { return byte_bound_; }
    [[nodiscard]] std::size_t held() const noexcept { return held_.load(); }

private:
    friend class OutgoingQueue;
    explicit QueueBudget(std::size_t byte_bound) : byte_bound_(byte_bound) {}

    // True when the total is past the bound with these bytes added.
    bool add(std::size_t bytes) noexcept { return held_.fetch_add(bytes) + bytes > byte_bound_; }
    void remove(std::size_t bytes) noexcept { held_.fetch_sub(bytes); }
    void join(OutgoingQueue* queue);
    void leave(OutgoingQueue* queue);
    std::shared_ptr<OutgoingQueue> largest();

    const std::size_t byte_bound_;
    std::atomic<std::size_t> held_{0};
    std::mutex members_mutex_;
    std::vector<OutgoingQueue*> members_;
};

// Why a queue stopped taking messages for its client.
struct Overflow {
    enum class Cause {
        // The queue alone passed its cap.
        own_cap,
        // All queues together passed their budget's bound, this one holding most.
        budget,
    };
    Cause cause;
    // The cap or the budget's bound that was passed.
    std::size_t bound;
    // What the queue held when it stopped.
    std::size_t backlog;
    // What its connection held then of a message it was receiving.
    std::size_t received = 0;
};

// One producer handle. Copies share the handle; the queue closes for the
// consumer once every handle made by make_sender() has been released.
class Sender {
public:
    // Queues a copy of the text as one text message. Returns false when the
    // consumer has ended or the cap was passed (the message is dropped).
    bool send(std::string_view text) const;

private:
    friend class OutgoingQueue;
    struct Handle;
    explicit Sender(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Handle> handle_;
};

class OutgoingQueue : public std::enable_shared_from_this<OutgoingQueue> {
public:
    // Each message counts its text plus the bookkeeping that holds it.
    static constexpr std::size_t per_message_bytes = sizeof(std::string);

    static std::shared_ptr<OutgoingQueue> create(std::size_t byte_cap = std::numeric_limits<std::size_t>::max(),
                                                 std::shared_ptr<QueueBudget> budget = nullptr);
    ~OutgoingQueue();
    OutgoingQueue(const OutgoingQueue&) = delete;
    OutgoingQueue& operator=(const OutgoingQueue&) = delete;

    Sender make_sender();

    // Consumer side. notify is called, outside the queue's mutex, after each
    // queued message and once when the queue closes.
    void set_notify(std::function<void()> notify);

    // Called once, outside the queue's mutex and after the dropped messages are
    // freed, by the push that passed a cap.
    void set_overflow(std::function<void(const Overflow&)> overflow);

    // Moves every queued message into out (in queue order). Returns true when
    // the queue is closed, i.e. nothing more can arrive after these.
    bool take_all(std::deque<std::string>& out);

    // A taken message of this size has been written: it no longer counts
    // against the cap. Taken messages count until then.
    void written(std::size_t text_size);

    // The consumer has ended: later messages are dropped. Returns the most
    // the queue held when it let go of its messages, here or at an overflow.
    std::size_t consumer_ended();

    // What the connection now holds of a message it is receiving, in place
    // of what it was last said to hold. It counts against the budget, and
    // with this queue's backlog when the largest is sought, but not against
    // the queue's own cap. Past the budget's bound the queue holding the
    // most overflows, and its count is dropped. Returns false once this
    // queue has overflowed.
    bool hold_received(std::size_t bytes);

    [[nodiscard]] bool overflowed();
    [[nodiscard]] std::size_t byte_cap() const noexcept { return byte_cap_; }
    // Bytes queued or taken and not yet written.
    [[nodiscard]] std::size_t backlog() const noexcept { return queued_bytes_.load(); }
    // What its connection was last said to hold of a message it receives.
    [[nodiscard]] std::size_t received() const noexcept { return received_bytes_.load(); }

private:
    OutgoingQueue(std::size_t byte_cap, std::shared_ptr<QueueBudget> budget)
        : byte_cap_(byte_cap), budget_(std::move(budget)) {}
    friend class Sender;
    bool push(std::string_view text);
    void producer_released();
    // Stops taking messages and hands back what is queued; false when it
    // already had. The caller holds the mutex.
    bool start_dropping(std::deque<std::string>& released);
    void drop_bytes(std::size_t bytes);
    void overflow(Overflow::Cause cause);

    std::mutex mutex_;
    std::deque<std::string> messages_;
    std::function<void()> notify_;
    std::function<void(const Overflow&)> overflow_;
    const std::size_t byte_cap_;
    const std::shared_ptr<QueueBudget> budget_;
    // Written under the mutex; read without it to find the largest.
    std::atomic<std::size_t> queued_bytes_ = 0;
    std::atomic<std::size_t> received_bytes_ = 0;
    std::size_t released_bytes_ = 0;
    std::size_t producers_ = 0;
    bool closed_ = false;
    // Set when the consumer ended or the cap was passed: later pushes drop.
    bool dropping_ = false;
    bool overflowed_ = false;
};

}  // namespace tlvn_link::ws
