// The fixture's WebSocket client against a small Beast server in this
// process, so that a fault in the client never passes for one in tlvn_link.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "harness/ports.hpp"
#include "support/ws_client.hpp"

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Serves one connection at a time: an upgrade from Origin "http://refused"
// gets 403, any other request for a plain page 404; an upgraded client has
// every message echoed back except "silence".
class EchoServer {
public:
    // Members are built in declaration order, so the acceptor is open and stopping_ set before the
    // thread runs serve; port 0 lets the kernel pick the port.
    EchoServer() : acceptor_(io_, tcp::endpoint(asio::ip::address_v4::loopback(), 0)), thread_([this] { serve(); }) {}
    ~EchoServer() {
        // The flag alone cannot end serve, which blocks in accept; the throwaway connection below
        // completes that accept, and serve then sees stopping_ and returns.
        stopping_ = true;
        (void)tlvn_harness::accepts_connection(port());  // wakes the blocking accept
        thread_.join();
    }

    // Read from the bound acceptor, since the kernel chose the port.
    std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

private:
    void serve() {
        while (!stopping_) {
            // handle takes the socket by value, so each connection is closed when handle returns,
            // before the next accept.
            tcp::socket socket(io_);
            boost::system::error_code error;
            acceptor_.accept(socket, error);
            // stopping_ is checked after accept as well, so the destructor's wake-up connection is
            // never handled.
            if (error || stopping_) return;
            handle(std::move(socket));
        }
    }

    static void handle(tcp::socket socket) {
        boost::system::error_code error;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::read(socket, buffer, request, error);
        if (error) return;
        // A request that is no upgrade gets 404, an upgrade from the refused origin 403; both have
        // an empty body, with Content-Length set by prepare_payload.
        if (!websocket::is_upgrade(request) || request[http::field::origin] == "http://refused") {
            http::response<http::string_body> reply(
                websocket::is_upgrade(request) ? http::status::forbidden : http::status::not_found, request.version());
            reply.prepare_payload();
            http::write(socket, reply, error);
            return;
        }
        websocket::stream<tcp::socket> ws(std::move(socket));
        // Accepting with the request already read completes the handshake without reading it
        // again.
        ws.accept(request, error);
        while (!error) {
            beast::flat_buffer message;
            ws.read(message, error);
            if (error) return;
            // "silence" gets no echo, so a test can check that nothing arrives.
            if (beast::buffers_to_string(message.data()) == "silence") continue;
            // The reply uses the frame type that came in, so binary stays binary.
            ws.text(ws.got_text());
            // The loop ends on the first read or write error, the client's close included.
            ws.write(message.data(), error);
        }
    }

    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

TEST(WsClient, TextAndBinaryComeBackAndCloseEnds) {
    EchoServer server;
    WsClient client;
    const tlvn_harness::Upgrade upgrade = client.connect(server.port());
    ASSERT_TRUE(upgrade.accepted) << upgrade.error;
    EXPECT_EQ(upgrade.status, 101);

    ASSERT_TRUE(client.send_text("ping"));
    EXPECT_EQ(client.receive_text(), "ping");
    // The explicit length keeps the embedded zero byte in the string.
    ASSERT_TRUE(client.send_binary(std::string("\x00\x01", 2)));
    const auto binary = client.receive();
    ASSERT_TRUE(binary);
    EXPECT_FALSE(binary->text);
    EXPECT_EQ(binary->data, std::string("\x00\x01", 2));

    ASSERT_TRUE(client.send_text("silence"));
    // The server swallows "silence", so any message within these 200 ms would fail the test
    // through unexpected.
    client.expect_nothing_within(200ms);
    client.close();
    EXPECT_TRUE(client.ended());
}

// What a test did not ask for fails it; the harness's own client, which the
// load driver uses, keeps it as the last error instead.
TEST(WsClient, AnUnexpectedMessageFailsTheTest) {
    EchoServer server;
    WsClient client;
    ASSERT_TRUE(client.connect(server.port()).accepted);
    ASSERT_TRUE(client.send_binary(std::string("\x00\x01", 2)));
    // EXPECT_NONFATAL_FAILURE catches the ADD_FAILURE from WsClient::unexpected, so this passes
    // only when that failure happens with this text.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(client.receive_text()), "expected a text message, got 2 binary bytes");
    ASSERT_TRUE(client.send_text("early"));
    // The echo of "early" arrives inside the window and must be reported as unexpected.
    EXPECT_NONFATAL_FAILURE(client.expect_nothing_within(10s), "unexpected message: early");
}

// The same two messages with the base client fail nothing; last_error holds the newest one each
// time.
TEST(BasicWsClient, AnUnexpectedMessageIsTheLastError) {
    EchoServer server;
    tlvn_harness::BasicWsClient client;
    ASSERT_TRUE(client.connect(server.port()).accepted);
    ASSERT_TRUE(client.send_binary(std::string("\x00\x01", 2)));
    EXPECT_FALSE(client.receive_text());
    EXPECT_EQ(client.last_error(), "expected a text message, got 2 binary bytes");
    ASSERT_TRUE(client.send_text("early"));
    client.expect_nothing_within(10s);
    EXPECT_EQ(client.last_error(), "unexpected message: early");
}

TEST(WsClient, RefusedUpgradeReportsItsStatus) {
    EchoServer server;
    struct Case {
        tlvn_harness::UpgradeOptions options;
        int status;
    };
    for (const Case& refused :
         {Case{{{{"Origin", "http://refused"}}, false, "/sim_data"}, 403}, Case{{{}, true, "/sim_data"}, 400}}) {
        WsClient client;
        const tlvn_harness::Upgrade upgrade = client.connect(server.port(), refused.options);
        EXPECT_FALSE(upgrade.accepted);
        EXPECT_EQ(upgrade.status, refused.status) << upgrade.error;
    }
}

TEST(WsClient, NoServerIsAnErrorWithoutStatus) {
    // The port is bound but not listening, so the connect is refused and no HTTP status exists.
    const tlvn_harness::HeldPort refusing(tlvn_harness::HeldPort::Mode::Refusing);
    WsClient client;
    const tlvn_harness::Upgrade upgrade = client.connect(refusing.port());
    EXPECT_FALSE(upgrade.accepted);
    EXPECT_EQ(upgrade.status, 0);
    EXPECT_FALSE(upgrade.error.empty());
    // After a failed connect, sending also fails.
    EXPECT_FALSE(client.send_text("ping"));
}

// A plain GET is no upgrade, so the server answers 404; only the status line is checked.
TEST(HttpExchange, GivesTheReplyHeader) {
    EchoServer server;
    const std::string reply =
        tlvn_harness::http_exchange(server.port(), "GET /other HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 404 Not Found\r\n")) << reply;
}

}  // namespace
}  // namespace tlvn_e2e
