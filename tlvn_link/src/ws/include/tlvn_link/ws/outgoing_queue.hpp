// The outgoing queue of one connection: any number of producer handles
// (Sender), one consumer (the connection's forwarder). Queuing never blocks
// and never needs the runtime: it pushes under the queue's own mutex and calls
// the consumer's notify function, which posts to the forwarder. What waits is
// capped by bytes; the push that would pass the cap drops everything queued
// and every later message, and tells the consumer once.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace tlvn_link::ws {

class OutgoingQueue;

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

    static std::shared_ptr<OutgoingQueue> create(std::size_t byte_cap = std::numeric_limits<std::size_t>::max());

    Sender make_sender();

    // Consumer side. notify is called, outside the queue's mutex, after each
    // queued message and once when the queue closes.
    void set_notify(std::function<void()> notify);

    // Called once, outside the queue's mutex, by the push that passed the cap.
    void set_overflow(std::function<void()> overflow);

    // Moves every queued message into out (in queue order). Returns true when
    // the queue is closed, i.e. nothing more can arrive after these.
    bool take_all(std::deque<std::string>& out);

    // A taken message of this size has been written: it no longer counts
    // against the cap. Taken messages count until then.
    void written(std::size_t text_size);

    // The consumer has ended: later messages are dropped.
    void consumer_ended();

    [[nodiscard]] bool overflowed();
    [[nodiscard]] std::size_t byte_cap() const noexcept { return byte_cap_; }

private:
    explicit OutgoingQueue(std::size_t byte_cap) : byte_cap_(byte_cap) {}
    friend class Sender;
    bool push(std::string_view text);
    void producer_released();

    std::mutex mutex_;
    std::deque<std::string> messages_;
    std::function<void()> notify_;
    std::function<void()> overflow_;
    const std::size_t byte_cap_;
    std::size_t queued_bytes_ = 0;
    std::size_t producers_ = 0;
    bool closed_ = false;
    // Set when the consumer ended or the cap was passed: later pushes drop.
    bool dropping_ = false;
    bool overflowed_ = false;
};

}  // namespace tlvn_link::ws
