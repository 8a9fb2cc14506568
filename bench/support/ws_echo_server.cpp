#include "support/ws_echo_server.hpp"

#include <thread>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

namespace tlvn_bench {
namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

namespace {

asio::awaitable<void> echo(tcp::socket socket) {
    try {
        // Set as the program sets it on its accepted sockets.
        socket.set_option(tcp::no_delay(true));
        websocket::stream<tcp::socket> ws(std::move(socket));
        co_await ws.async_accept(asio::use_awaitable);
        boost::beast::flat_buffer buffer;
        for (;;) {
            co_await ws.async_read(buffer, asio::use_awaitable);
            ws.text(ws.got_text());
            co_await ws.async_write(buffer.data(), asio::use_awaitable);
            buffer.consume(buffer.size());
        }
    } catch (const boost::system::system_error&) {
        // The client went away.
    }
}

asio::awaitable<void> accept_all(tcp::acceptor& acceptor) {
    for (;;) {
        tcp::socket socket = co_await acceptor.async_accept(asio::use_awaitable);
        asio::co_spawn(acceptor.get_executor(), echo(std::move(socket)), asio::detached);
    }
}

}  // namespace

struct WsEchoServer::Io {
    asio::io_context context{1};
    tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
    std::thread thread;
};

WsEchoServer::WsEchoServer() : io_(std::make_unique<Io>()) {
    port_ = io_->acceptor.local_endpoint().port();
    asio::co_spawn(io_->context, accept_all(io_->acceptor), [](const std::exception_ptr&) {});
    io_->thread = std::thread([io = io_.get()] { io->context.run(); });
}

WsEchoServer::~WsEchoServer() {
    io_->context.stop();
    io_->thread.join();
}

}  // namespace tlvn_bench
