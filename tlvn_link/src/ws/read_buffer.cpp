#include "read_buffer.hpp"

#include <boost/beast/core/buffers_to_string.hpp>

#include "tlvn_link/ws/free_memory.hpp"

namespace tlvn_link::ws {

ReadBuffer::~ReadBuffer() {
    const bool large = buffer_.capacity() >= large_release;
    buffer_.clear();
    buffer_.shrink_to_fit();
    (void)queue_.hold_received(0);
    if (large) give_back_free_memory();
}

std::string ReadBuffer::take() {
    std::string message = boost::beast::buffers_to_string(buffer_.data());
    buffer_.clear();
    if (buffer_.capacity() > kept_capacity) buffer_.shrink_to_fit();
    (void)queue_.hold_received(0);
    return message;
}

}  // namespace tlvn_link::ws
