// The socket type of one client connection.
#pragma once

#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/websocket/stream.hpp>

namespace tlvn_link::ws {

using WebSocket = boost::beast::websocket::stream<boost::beast::tcp_stream>;

}  // namespace tlvn_link::ws
