// A connection's read buffer: what it holds of a message being received
// counts with the client's outgoing queue against the budget of all clients,
// and its memory does not outlive the message that needed it.
#pragma once

#include <cstddef>
#include <string>

#include <boost/beast/core/flat_buffer.hpp>

#include "tlvn_link/ws/outgoing_queue.hpp"

namespace tlvn_link::ws {

class ReadBuffer {
public:
    // A buffer past this size gives its memory back once its message is
    // taken out; smaller ones are kept for the next message.
    static constexpr std::size_t kept_capacity = 64 * 1024;

    explicit ReadBuffer(OutgoingQueue& queue) : queue_(queue) {}
    // Gives its memory back, to the system too when it was much, and stops
    // counting.
    ~ReadBuffer();
    ReadBuffer(const ReadBuffer&) = delete;
    ReadBuffer& operator=(const ReadBuffer&) = delete;

    // What reads append to.
    boost::beast::flat_buffer& buffer() noexcept { return buffer_; }

    // Counts what the buffer holds (in place of what it held when last
    // counted); false once the client has been disconnected for it or for
    // anything else past the budget.
    [[nodiscard]] bool counted() { return queue_.hold_received(buffer_.size()); }

    // Takes the message read out, leaving the buffer empty, and counts it
    // no more.
    [[nodiscard]] std::string take();

private:
    OutgoingQueue& queue_;
    boost::beast::flat_buffer buffer_;
};

}  // namespace tlvn_link::ws
