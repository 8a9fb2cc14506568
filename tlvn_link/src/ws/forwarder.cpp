#include "forwarder.hpp"

#include <deque>
#include <functional>
#include <string>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/state/wake_timer.hpp"
#include "tlvn_link/ws/free_memory.hpp"
#include "ws_log.hpp"
#include "use_tuple.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

namespace tlvn_link::ws {
namespace {

// Ends the consumer side however the task ends, also when the runtime is
// torn down with the task suspended: the queue then drops the task's waker.
// By then the task's own messages are freed too.
struct ConsumerEnd {
    std::shared_ptr<OutgoingQueue> queue;
    ~ConsumerEnd() {
        if (queue->consumer_ended() >= large_release) give_back_free_memory();
    }
};

void log_overflow(const std::string& client_id, const Overflow& overflow) {
    if (overflow.cause == Overflow::Cause::own_cap)
        TLVN_WARN(log_target, "client {} disconnected: more than {} bytes waiting to be sent to it", client_id,
                  overflow.bound);
    else if (overflow.received == 0)
        TLVN_WARN(log_target,
                  "client {} disconnected: more than {} bytes waiting to be sent to all clients, {} of them to it, "
                  "the most of any",
                  client_id, overflow.bound, overflow.backlog);
    else
        TLVN_WARN(log_target,
                  "client {} disconnected: more than {} bytes being received from or waiting to be sent to all "
                  "clients, {} of them from it and {} to it, the most of any",
                  client_id, overflow.bound, overflow.received, overflow.backlog);
}

// A client that does not read what it asked for: its socket goes, with the
// write in progress, and the forwarder is woken in case it was waiting. The
// forwarder may have seen the overflow and ended already; the connection
// task may still be reading, and the socket goes all the same.
void disconnect_over_cap(WebSocket& socket, const std::function<void()>& wake, const std::string& client_id,
                         const Overflow& overflow) {
    log_overflow(client_id, overflow);
    beast::get_lowest_layer(socket).close();
    wake();
}

}  // namespace

asio::awaitable<boost::system::error_code> forward(std::shared_ptr<WebSocket> socket,
                                                   std::shared_ptr<OutgoingQueue> queue, std::string client_id) {
    // The queue wakes this task through the timer on the socket's executor:
    // at once when the message was queued there (a reply of the connection's
    // own handler), posted from anywhere else. Taking messages and starting the
    // wait happen on that executor with no suspension in between, so no
    // wake-up falls into a gap.
    const state::WakeTimer wake(socket->get_executor());
    queue->set_notify(wake.waker().wake);
    queue->set_overflow([executor = socket->get_executor(), weak_socket = std::weak_ptr(socket),
                         wake = wake.waker().wake, client_id](const Overflow& overflow) {
        asio::post(executor, [weak_socket, wake, client_id, overflow] {
            if (const auto alive = weak_socket.lock()) disconnect_over_cap(*alive, wake, client_id, overflow);
        });
    });
    const ConsumerEnd consumer_end{queue};
    socket->text(true);

    std::deque<std::string> batch;
    for (;;) {
        if (queue->overflowed()) co_return boost::system::error_code{};
        const bool closed = queue->take_all(batch);
        if (batch.empty()) {
            if (closed) {
                boost::system::error_code error;
                // A connection that the peer closed or broke has nothing to close.
                if (socket->is_open())
                    std::tie(error) = co_await socket->async_close(websocket::close_code::normal, use_tuple);
                co_return error;
            }
            (void)co_await wake.timer().async_wait(use_tuple);
            continue;
        }
        for (; !batch.empty(); batch.pop_front()) {
            // A WebSocket write goes out whole; there is nothing left to flush
            // when the queue runs empty.
            auto [error, written] = co_await socket->async_write(asio::buffer(batch.front()), use_tuple);
            if (error) co_return queue->overflowed() ? boost::system::error_code{} : error;
            queue->written(batch.front().size());
        }
    }
}

void log_send_error(const boost::system::error_code& result) {
    if (result) TLVN_WARN(log_target, "error sending websocket msg: {}", result.message());
}

}  // namespace tlvn_link::ws
