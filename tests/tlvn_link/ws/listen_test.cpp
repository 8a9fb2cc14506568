// The listening socket: bound again at once after a run, and never shared.
#include <gtest/gtest.h>

#include <cstdint>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "tlvn_link/ws/server.hpp"

namespace asio = boost::asio;
using asio::ip::tcp;

namespace tlvn_link::ws {
namespace {

const asio::ip::address_v4 loopback = asio::ip::make_address_v4("127.0.0.1");

// The server ends its side of a connection first, which leaves that
// connection lingering on the port; a new listener binds there all the same
// (a failure would end this program on the fatal path).
TEST(Listen, BindsAgainAtOnceWhileTheLastConnectionLingers) {
    asio::io_context io;
    std::uint16_t port = 0;
    {
        tcp::acceptor first = listen(io.get_executor(), 0);
        port = first.local_endpoint().port();
        tcp::socket client(io);
        client.connect(tcp::endpoint(loopback, port));
        tcp::socket served = first.accept();
        served.shutdown(tcp::socket::shutdown_both);
        served.close();
        char byte = 0;
        boost::system::error_code end;
        (void)client.read_some(asio::buffer(&byte, 1), end);
        EXPECT_EQ(end, asio::error::eof);
        client.close();
    }
    tcp::acceptor second = listen(io.get_executor(), port);
    EXPECT_EQ(second.local_endpoint().port(), port);
}

// While the program listens, another socket cannot take its port, not even
// one that asks to reuse the address.
TEST(Listen, AnotherSocketCannotTakeThePortWhileItListens) {
    asio::io_context io;
    tcp::acceptor ours = listen(io.get_executor(), 0);
    const tcp::endpoint endpoint(loopback, ours.local_endpoint().port());
    tcp::acceptor other(io);
    other.open(tcp::v4());
    other.set_option(asio::socket_base::reuse_address(true));
    boost::system::error_code error;
    (void)other.bind(endpoint, error);
    if (!error) (void)other.listen(asio::socket_base::max_listen_connections, error);
    EXPECT_TRUE(error) << "a second listener took port " << endpoint.port();
}

}  // namespace
}  // namespace tlvn_link::ws
