#include "ws/server.hpp"

#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "fatal/fail.hpp"

namespace asio = boost::asio;

namespace tlvn_link::ws {

// Placeholder until the server lands: binds, then accepts and drops.
asio::awaitable<void> serve(std::uint16_t port, std::shared_ptr<ClientMap> client_map) {
    (void)client_map;
    auto executor = co_await asio::this_coro::executor;
    asio::ip::tcp::acceptor acceptor(executor);
    const asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), port);
    boost::system::error_code error;
    acceptor.open(endpoint.protocol(), error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) fatal::fail("error binding to 127.0.0.1:" + std::to_string(port) + ": " + error.message());
    for (;;) {
        auto socket = co_await acceptor.async_accept(asio::use_awaitable);
        socket.close();
    }
}

}  // namespace tlvn_link::ws
