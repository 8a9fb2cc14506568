// One connection to the simulator stand-in: request/reply round trips and the
// buffer that holds the message last handed out by GetNextDispatch.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "socket.hpp"
#include "standin_protocol.hpp"

namespace simconnect_standin::client {

struct Reply {
    std::int32_t hresult = 0;
    std::vector<protocol::Value> values;
};

class Connection {
public:
    bool connect(const protocol::Address& address);
    // One request frame out, one reply frame in. Nullopt once the link is
    // lost; the connection stays unusable after that.
    std::optional<Reply> call(protocol::Function function, const protocol::Writer& args);
    void close();

    // Guards the round trip and the dispatch buffer; callers hold it while
    // they use either.
    std::mutex& mutex() { return mutex_; }
    std::vector<std::uint8_t>& dispatch_buffer() { return dispatch_buffer_; }

private:
    std::mutex mutex_;
    Socket socket_;
    std::vector<std::uint8_t> dispatch_buffer_;
};

}  // namespace simconnect_standin::client
