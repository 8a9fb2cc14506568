/*
 * Runs a single-threaded Boost.Asio io_context only inside each call: every operation starts an
 * async step, then run_until pumps the context until a completion flag flips or the timeout
 * passes. After a successful handshake, start_reading keeps one async_read outstanding, which
 * queues each message in inbox_ and rearms itself. Messages that arrive during connect or send are
 * therefore kept for receive. reading_ turns false only when that read fails, and close, ended and
 * the destructor use it to tell that the connection is over. http_exchange uses its own io_context
 * for one raw request.
 */
#include "harness/ws_client.hpp"

#include <functional>
#include <string>

#include <boost/asio/buffer.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>

namespace tlvn_harness {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

tcp::endpoint loopback_endpoint(std::uint16_t port) { return {asio::ip::address_v4::loopback(), port}; }

// Runs the context until done() or the timeout; false on timeout. Returns
// early when no work is left, since nothing could make done() true then.
template <class Done>
bool run_context(asio::io_context& io, Done done, std::chrono::milliseconds timeout) {
    // The deadline is fixed once, so repeated run_one_until calls share one overall budget.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        // A run that ran out of work leaves the context stopped, and run_one_until would return at
        // once without this restart.
        if (io.stopped()) io.restart();
        // Returns 0 either at the deadline or when the context ran out of work and stopped; if it
        // did not stop, or the time is up, the answer is done()'s current value.
        if (io.run_one_until(deadline) == 0) {
            if (!io.stopped() || std::chrono::steady_clock::now() >= deadline) return done();
            // Stopped for want of work: restart and try one ready handler; if none is ready, no
            // handler is left that could make done() true.
            io.restart();
            if (io.poll_one() == 0) return done();
        }
    }
    return true;
}

}  // namespace

BasicWsClient::BasicWsClient() : ws_(io_) {}

BasicWsClient::~BasicWsClient() {
    // Closing the socket makes the outstanding read fail, and its handler clears reading_; the
    // context runs until then so the handler completes while the object is still whole.
    boost::system::error_code ignored;
    beast::get_lowest_layer(ws_).close(ignored);
    run_context(
        io_, [this] { return !reading_; }, 5s);
}

template <class Done>
bool BasicWsClient::run_until(Done done, std::chrono::milliseconds timeout) {
    return run_context(io_, done, timeout);
}

std::uint16_t BasicWsClient::local_port() const {
    boost::system::error_code error;
    const auto end = beast::get_lowest_layer(ws_).local_endpoint(error);
    // 0 when the socket has no local endpoint, for instance before connect.
    return error ? 0 : end.port();
}

Upgrade BasicWsClient::connect(std::uint16_t port, const UpgradeOptions& options, std::chrono::milliseconds timeout) {
    Upgrade result;
    bool finished = false;
    boost::system::error_code error;
    // Each step records its result from its handler, and run_until pumps the context until
    // finished flips.
    beast::get_lowest_layer(ws_).async_connect(loopback_endpoint(port), [&](boost::system::error_code ec) {
        error = ec;
        finished = true;
    });
    if (!run_until([&] { return finished; }, timeout)) {
        result.error = "connect timed out";
        return result;
    }
    if (error) {
        result.error = "connect: " + error.message();
        return result;
    }
    // Latency is measured through this client too: what it sends goes out at
    // once, also behind a message not yet acknowledged.
    boost::system::error_code ignored;
    beast::get_lowest_layer(ws_).set_option(asio::ip::tcp::no_delay(true), ignored);

    // The decorator is applied to the request just before it is sent, so options.headers replace
    // the fields Beast set itself.
    ws_.set_option(websocket::stream_base::decorator([options](websocket::request_type& request) {
        for (const auto& [name, value] : options.headers) request.set(name, value);
        if (options.without_key) request.erase(beast::http::field::sec_websocket_key);
    }));
    websocket::response_type response;
    // finished and error are reused for the handshake, so finished is reset first.
    finished = false;
    ws_.async_handshake(response, "127.0.0.1:" + std::to_string(port), options.target,
                        [&](boost::system::error_code ec) {
                            error = ec;
                            finished = true;
                        });
    if (!run_until([&] { return finished; }, timeout)) {
        result.error = "upgrade timed out";
        return result;
    }
    // Read before the error check, so a rejected upgrade still reports the server's status.
    result.status = static_cast<int>(response.result_int());
    if (error) {
        result.error = "upgrade: " + error.message();
        return result;
    }
    result.accepted = true;
    // open_ gates send and close; start_reading begins the background read that fills inbox_.
    open_ = true;
    start_reading();
    return result;
}

void BasicWsClient::start_reading() {
    // reading_ stays true across the whole chain of reads and turns false only in a failing
    // handler.
    reading_ = true;
    ws_.async_read(buffer_, [this](boost::system::error_code ec, std::size_t) {
        if (ec) {
            reading_ = false;
            open_ = false;
            // websocket::error::closed means the server's close frame arrived; any other error is
            // kept as its message.
            error_ = ec == websocket::error::closed ? "closed by the server" : ec.message();
            return;
        }
        // got_text tells whether the finished message came as text. The buffer is emptied before
        // rearming, so the next message does not append to this one.
        inbox_.push_back({beast::buffers_to_string(buffer_.data()), ws_.got_text()});
        buffer_.consume(buffer_.size());
        start_reading();
    });
}

// At most one write runs at a time, because each call waits for its write before returning.
bool BasicWsClient::send(std::string_view data, bool text, std::chrono::milliseconds timeout) {
    if (!open_) return false;
    // Sets whether outgoing messages are sent as text or binary; reads are not affected.
    ws_.text(text);
    bool finished = false;
    boost::system::error_code error;
    ws_.async_write(asio::buffer(data), [&](boost::system::error_code ec, std::size_t) {
        error = ec;
        finished = true;
    });
    if (!run_until([&] { return finished; }, timeout)) {
        error_ = "send timed out";
        // The write still refers to data: end the connection so that it
        // completes before data goes away.
        boost::system::error_code ignored;
        beast::get_lowest_layer(ws_).close(ignored);
        run_until([&] { return finished; }, 5s);
        open_ = false;
        return false;
    }
    if (error) error_ = error.message();
    return !error;
}

bool BasicWsClient::send_text(std::string_view text, std::chrono::milliseconds timeout) {
    return send(text, true, timeout);
}

bool BasicWsClient::send_binary(std::string_view bytes, std::chrono::milliseconds timeout) {
    return send(bytes, false, timeout);
}

std::optional<Message> BasicWsClient::receive(std::chrono::milliseconds timeout) {
    // Also stops waiting once the read chain ended, since nothing more can arrive then; messages
    // queued before the end are still returned.
    run_until([this] { return !inbox_.empty() || !reading_; }, timeout);
    if (inbox_.empty()) return std::nullopt;
    Message message = std::move(inbox_.front());
    inbox_.pop_front();
    return message;
}

std::optional<std::string> BasicWsClient::receive_text(std::chrono::milliseconds timeout) {
    std::optional<Message> message = receive(timeout);
    if (!message) return std::nullopt;
    if (!message->text) {
        // The binary message is already taken from the inbox and is not put back.
        unexpected("expected a text message, got " + std::to_string(message->data.size()) + " binary bytes");
        return std::nullopt;
    }
    return std::move(message->data);
}

void BasicWsClient::expect_nothing_within(std::chrono::milliseconds window) {
    // The message seen within the window is consumed, so a later receive gets the one after it.
    if (const std::optional<Message> message = receive(window)) unexpected("unexpected message: " + message->data);
}

void BasicWsClient::close(std::chrono::milliseconds timeout) {
    if (open_) {
        bool finished = false;
        // The close handshake's result is ignored; open_ is cleared either way, so send refuses
        // afterwards.
        ws_.async_close(websocket::close_code::normal, [&](boost::system::error_code) { finished = true; });
        run_until([&] { return finished; }, timeout);
        open_ = false;
    }
    // The read chain ends once the server's close frame or a failure reaches it, and no message is
    // queued after that.
    run_until([this] { return !reading_; }, timeout);
}

bool BasicWsClient::ended() {
    // poll runs only handlers that are already ready, so a close or error that has arrived is seen
    // without blocking. restart is needed because an earlier run may have left the context
    // stopped.
    io_.restart();
    io_.poll();
    return !reading_;
}

std::string http_exchange(std::uint16_t port, std::string_view request, std::chrono::milliseconds timeout) {
    asio::io_context io;
    tcp::socket socket(io);
    std::string reply;
    bool finished = false;
    char chunk[4096];

    // A std::function, so the handler can pass itself to the next async_read_some.
    std::function<void(boost::system::error_code, std::size_t)> on_read = [&](boost::system::error_code ec,
                                                                              std::size_t size) {
        // Appended before the error check, so bytes delivered together with end of stream are
        // kept.
        reply.append(chunk, size);
        // Stops at the blank line that ends the header; any body is only what came in the same
        // chunks.
        if (ec || reply.find("\r\n\r\n") != std::string::npos) {
            finished = true;
            return;
        }
        socket.async_read_some(asio::buffer(chunk), on_read);
    };
    socket.async_connect(loopback_endpoint(port), [&](boost::system::error_code ec) {
        if (ec) {
            finished = true;
            return;
        }
        asio::async_write(socket, asio::buffer(request), [&](boost::system::error_code write_error, std::size_t) {
            if (write_error) {
                finished = true;
                return;
            }
            socket.async_read_some(asio::buffer(chunk), on_read);
        });
    });
    run_context(
        io, [&] { return finished; }, timeout);
    // Whether the exchange finished or timed out, the socket is closed and the context runs again,
    // so pending handlers, which refer to locals here, complete before returning.
    boost::system::error_code ignored;
    socket.close(ignored);
    io.restart();
    io.run_for(5s);
    return reply;
}

}  // namespace tlvn_harness
