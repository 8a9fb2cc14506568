// The forwarder task of one connection: writes what the connection's
// outgoing queue receives into the socket's sending side.
#pragma once

#include <memory>
#include <string>

#include <boost/asio/awaitable.hpp>
#include <boost/system/error_code.hpp>

#include "tlvn_link/ws/outgoing_queue.hpp"
#include "websocket.hpp"

namespace tlvn_link::ws {

// Takes queued messages in order and writes each as a text message; once the
// queue is closed and drained, closes the socket (when it is still open) and
// ends with success. The first write or close error ends it with that error.
// Either way the queue drops whatever is queued later. A queue past its cap
// (or the one whose connection holds most when all together pass their
// budget's bound, counting what the connections are receiving) gets
// one warn record naming the client, and the TCP connection is closed at
// once, which also ends the connection task's read; the forwarder then ends
// with success. The end of a queue that held much gives freed memory back to
// the system. Runs on the socket's executor, the one that the connection
// task reads on.
boost::asio::awaitable<boost::system::error_code> forward(std::shared_ptr<WebSocket> socket,
                                                          std::shared_ptr<OutgoingQueue> queue, std::string client_id);

// The forwarder's completion: a warn record for an error, nothing otherwise.
void log_send_error(const boost::system::error_code& result);

}  // namespace tlvn_link::ws
