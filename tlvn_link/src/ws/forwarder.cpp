#include "ws/forwarder.hpp"

#include <deque>
#include <string>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "tlvn_link/logging/log.hpp"

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;

namespace tlvn_link::ws {
namespace {

constexpr auto use_tuple = asio::as_tuple(asio::use_awaitable);

// Ends the consumer side however the task ends, also when the runtime is
// torn down with the task suspended: no producer may post to a strand whose
// runtime is gone.
struct ConsumerEnd {
    std::shared_ptr<OutgoingQueue> queue;
    ~ConsumerEnd() { queue->consumer_ended(); }
};

}  // namespace

asio::awaitable<boost::system::error_code> forward(std::shared_ptr<WebSocket> socket,
                                                   std::shared_ptr<OutgoingQueue> queue) {
    // The queue wakes this task by cancelling the timer from the socket's
    // strand. Taking messages and starting the wait happen on that strand with
    // no suspension in between, so no wake-up falls into a gap.
    auto wake = std::make_shared<asio::steady_timer>(socket->get_executor(), asio::steady_timer::time_point::max());
    queue->set_notify([executor = socket->get_executor(), weak = std::weak_ptr(wake)] {
        asio::post(executor, [weak] {
            if (const auto timer = weak.lock()) timer->cancel();
        });
    });
    const ConsumerEnd consumer_end{queue};
    socket->text(true);

    std::deque<std::string> batch;
    for (;;) {
        const bool closed = queue->take_all(batch);
        if (batch.empty()) {
            if (closed) {
                boost::system::error_code error;
                // A connection that the peer closed or broke has nothing to close.
                if (socket->is_open())
                    std::tie(error) = co_await socket->async_close(websocket::close_code::normal, use_tuple);
                co_return error;
            }
            (void)co_await wake->async_wait(use_tuple);
            continue;
        }
        for (; !batch.empty(); batch.pop_front()) {
            // A WebSocket write goes out whole; there is nothing left to flush
            // when the queue runs empty.
            auto [error, written] = co_await socket->async_write(asio::buffer(batch.front()), use_tuple);
            if (error) co_return error;
        }
    }
}

void log_send_error(const boost::system::error_code& result) {
    if (result) TLVN_WARN("tlvn_link::ws", "error sending websocket msg: {}", result.message());
}

}  // namespace tlvn_link::ws
