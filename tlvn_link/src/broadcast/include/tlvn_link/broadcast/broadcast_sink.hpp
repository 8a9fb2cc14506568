#pragma once
// Where the dedicated threads send a text for every client. The server's
// client map stands behind it, so those threads send without linking the
// server.

#include <string_view>

namespace tlvn_link::broadcast {

class BroadcastSink {
public:
    virtual ~BroadcastSink() = default;

    // Queues a copy of text for every client and returns. It runs whole on
    // the calling thread and never needs a runtime thread; a client that
    // cannot take the text does not stop the others.
    virtual void send(std::string_view text) = 0;
};

}  // namespace tlvn_link::broadcast
