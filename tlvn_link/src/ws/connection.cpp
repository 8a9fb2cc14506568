#include "connection.hpp"

#include <exception>
#include <string>
#include <utility>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "forwarder.hpp"
#include "read_buffer.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/uuid/uuid.hpp"
#include "tlvn_link/ws/free_memory.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"
#include "ws_log.hpp"
#include "use_tuple.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace tlvn_link::ws {
namespace {

// Ping, pong and close frames never complete a read: they are seen here,
// inside the read, on the connection's executor.
void watch_control_frames(WebSocket& socket, ControlFrameHandler seen) {
    if (!seen) return;
    socket.control_callback(
        [executor = socket.get_executor(), seen](websocket::frame_type, beast::string_view) { seen(executor); });
}

// Each read takes at most this much of a message, so that what the
// connection holds is counted as it grows, not only once it is whole.
constexpr std::size_t read_piece = 64 * 1024;

// Reads until the stream ends; a stream the forwarder closed (the client
// passed its queue's cap, or held the most when all clients passed theirs)
// ends quietly, the forwarder has said why. A message counts against the
// clients' budget while it is being read.
asio::awaitable<void> receive_until_closed(WebSocket& socket, OutgoingQueue& queue, const std::string& client_id,
                                           ClientMap& client_map, MessageHandler handle) {
    ReadBuffer read(queue);
    for (;;) {
        do {
            auto [error, size] = co_await socket.async_read_some(read.buffer(), read_piece, use_tuple);
            if (error == websocket::error::closed) co_return;
            if (error && queue.overflowed()) co_return;
            if (error) {
                TLVN_WARN(log_target, "error receiving message for id {}): {}", client_id, error.message());
                co_return;
            }
            if (!read.counted()) co_return;
        } while (!socket.is_message_done());
        std::size_t handled_size = 0;
        {
            const Message message{socket.got_text() ? MessageKind::text : MessageKind::binary, read.take()};
            handled_size = message.payload.size();
            co_await handle(message, client_id, client_map);
        }
        // Its copy and the buffer that held it are freed by now.
        if (handled_size >= large_release) give_back_free_memory();
    }
}

}  // namespace

asio::awaitable<void> ws_handler(std::shared_ptr<WebSocket> socket, UpgradeRequest request,
                                 std::shared_ptr<ClientMap> client_map, ConnectionRules rules,
                                 std::shared_ptr<QueueBudget> budget) {
    auto [error] = co_await socket->async_accept(request, use_tuple);
    if (error) co_return;
    beast::get_lowest_layer(*socket).expires_never();
    asio::co_spawn(socket->get_executor(), client_connection(socket, std::move(client_map), rules, std::move(budget)),
                   asio::detached);
}

asio::awaitable<void> client_connection(std::shared_ptr<WebSocket> socket, std::shared_ptr<ClientMap> client_map,
                                        ConnectionRules rules, std::shared_ptr<QueueBudget> budget) {
    TLVN_INFO(log_target, "establishing client connection... {}", "WebSocket");
    const std::string client_id = uuid::new_uuid_text();

    // The socket's two halves: this task reads, the forwarder writes, both on
    // the socket's executor.
    const auto queue = OutgoingQueue::create(rules.queue_byte_cap, std::move(budget));
    asio::co_spawn(socket->get_executor(), forward(socket, queue, client_id),
                   [](std::exception_ptr failure, boost::system::error_code result) {
                       if (failure) std::rethrow_exception(failure);
                       log_send_error(result);
                   });

    {
        Client client{client_id, queue->make_sender()};
        ClientMap::Locked clients = co_await client_map->lock();
        (*clients)[client_id] = std::move(client);
    }

    watch_control_frames(*socket, rules.control_frame_seen);
    std::exception_ptr failure;
    try {
        co_await receive_until_closed(*socket, *queue, client_id, *client_map, rules.handle);
    } catch (...) {
        failure = std::current_exception();
    }
    // The failed message is lost; the connection goes the usual way, so that
    // neither its entry nor its socket outlives it.
    if (failure) TLVN_WARN(log_target, "connection {} ended by an error: {}", client_id, fatal::describe(failure));

    // Removing the entry releases the queue's only producer handle; the
    // forwarder then finds the queue closed and drained and ends.
    ClientMap::Locked clients = co_await client_map->lock();
    clients->erase(client_id);
}

}  // namespace tlvn_link::ws
