// The unbounded outgoing queue of one connection: any number of producer
// handles (Sender), one consumer (the connection's forwarder). Queuing never
// blocks and never needs the runtime: it pushes under the queue's own mutex
// and calls the consumer's notify function, which posts to the forwarder.
#pragma once

#include <deque>
#include <functional>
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
    // consumer has ended (the message is dropped).
    bool send(std::string_view text) const;

private:
    friend class OutgoingQueue;
    struct Handle;
    explicit Sender(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Handle> handle_;
};

class OutgoingQueue : public std::enable_shared_from_this<OutgoingQueue> {
public:
    static std::shared_ptr<OutgoingQueue> create();

    Sender make_sender();

    // Consumer side. notify is called, outside the queue's mutex, after each
    // queued message and once when the queue closes.
    void set_notify(std::function<void()> notify);

    // Moves every queued message into out (in queue order). Returns true when
    // the queue is closed, i.e. nothing more can arrive after these.
    bool take_all(std::deque<std::string>& out);

    // The consumer has ended: later messages are dropped.
    void consumer_ended();

private:
    OutgoingQueue() = default;
    friend class Sender;
    bool push(std::string_view text);
    void producer_released();

    std::mutex mutex_;
    std::deque<std::string> messages_;
    std::function<void()> notify_;
    std::size_t producers_ = 0;
    bool closed_ = false;
    bool consumer_ended_ = false;
};

}  // namespace tlvn_link::ws
