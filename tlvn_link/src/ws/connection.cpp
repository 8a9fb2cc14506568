#include "ws/connection.hpp"

#include <exception>
#include <string>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include "tlvn_link/logging/log.hpp"
#include "utils/uuid.hpp"
#include "ws/forwarder.hpp"
#include "ws/handlers.hpp"
#include "ws/outgoing_queue.hpp"
#include "ws/sim_lost.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace tlvn_link::ws {
namespace {

constexpr const char* log_target = "tlvn_link::ws";
constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

// Ping, pong and close frames never complete a read: they are seen here,
// inside the read, on the connection's strand. The command handler drops
// every kind but text, so the shutdown check is all they lead to.
void watch_control_frames(WebSocket& socket) {
    socket.control_callback([executor = socket.get_executor()](websocket::frame_type, beast::string_view) {
        start_shut_down_if_sim_lost(executor);
    });
}

}  // namespace

asio::awaitable<void> ws_handler(beast::tcp_stream stream, UpgradeRequest request,
                                 std::shared_ptr<ClientMap> client_map) {
    auto socket = std::make_shared<WebSocket>(std::move(stream));
    auto [error] = co_await socket->async_accept(request, use_tuple);
    if (error) co_return;
    asio::co_spawn(socket->get_executor(), client_connection(socket, std::move(client_map)), asio::detached);
}

asio::awaitable<void> client_connection(std::shared_ptr<WebSocket> socket, std::shared_ptr<ClientMap> client_map) {
    TLVN_INFO(log_target, "establishing client connection... {}", "WebSocket");

    // The socket's two halves: this task reads, the forwarder writes, both on
    // the socket's strand.
    const auto queue = OutgoingQueue::create();
    asio::co_spawn(socket->get_executor(), forward(socket, queue),
                   [](std::exception_ptr failure, boost::system::error_code result) {
                       if (failure) std::rethrow_exception(failure);
                       log_send_error(result);
                   });

    const std::string client_id = utils::new_uuid_text();
    {
        Client client{client_id, queue->make_sender()};
        ClientMap::Locked clients = co_await client_map->lock();
        (*clients)[client_id] = std::move(client);
    }

    watch_control_frames(*socket);
    beast::flat_buffer buffer;
    for (;;) {
        auto [error, size] = co_await socket->async_read(buffer, use_tuple);
        if (error == websocket::error::closed) break;
        if (error) {
            TLVN_WARN(log_target, "error receiving message for id {}): {}", client_id, error.message());
            break;
        }
        const Message message{socket->got_text() ? MessageKind::text : MessageKind::binary,
                              beast::buffers_to_string(buffer.data())};
        buffer.consume(buffer.size());
        co_await shut_down_if_sim_lost();
        co_await handle_client_message(message, client_id, *client_map);
    }

    // Removing the entry releases the queue's only producer handle; the
    // forwarder then finds the queue closed and drained and ends.
    ClientMap::Locked clients = co_await client_map->lock();
    clients->erase(client_id);
}

}  // namespace tlvn_link::ws
