// One connection to the simulator stand-in: request/reply round trips, the
// dispatches fetched in a batch but not yet handed out, and the buffer that
// holds the message last handed out by GetNextDispatch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "socket.hpp"
#include "standin_protocol.hpp"

namespace simconnect_standin::client {

// What every call on a handle returns once its link to the stand-in has
// closed, as the simulator's own library does when its pipe breaks
// (STATUS_PIPE_BROKEN). An empty queue on a live link is E_FAIL instead.
inline constexpr std::int32_t link_broken_hresult = static_cast<std::int32_t>(0xC000014Bu);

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

    // The next dispatch of the last batch, each a Bytes message or an I32
    // failure; nullopt once the batch is used up.
    std::optional<protocol::Value> next_fetched();
    void keep_fetched(std::vector<protocol::Value> batch);

    // Guards the round trip, the fetched dispatches and the dispatch buffer;
    // callers hold it while they use any of them.
    std::mutex& mutex() { return mutex_; }
    std::vector<std::uint8_t>& dispatch_buffer() { return dispatch_buffer_; }

private:
    std::mutex mutex_;
    Socket socket_;
    std::vector<protocol::Value> fetched_;
    std::size_t next_fetched_ = 0;
    std::vector<std::uint8_t> dispatch_buffer_;
};

}  // namespace simconnect_standin::client
