// The forwarder's end as its queue sees it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>

#include "forwarder.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"

namespace asio = boost::asio;
namespace beast = boost::beast;

namespace tlvn_link::ws {
namespace {

// A socket that never connected fails the first write, which ends the
// forwarder while its connection task could still be reading.
TEST(Forwarder, OnceItHasEndedLaterMessagesAreDroppedAndCountNoMore) {
    asio::io_context io;
    const auto socket = std::make_shared<WebSocket>(asio::make_strand(io));
    const auto budget = QueueBudget::create(1 << 20);
    const auto queue = OutgoingQueue::create(1 << 20, budget);
    const Sender sender = queue->make_sender();
    std::optional<boost::system::error_code> ended;
    asio::co_spawn(io, forward(socket, queue, "client-1"),
                   [&](std::exception_ptr, boost::system::error_code result) { ended = result; });
    ASSERT_TRUE(sender.send("first"));
    io.run_for(std::chrono::seconds(60));
    ASSERT_TRUE(ended.has_value()) << "the forwarder did not end";
    EXPECT_TRUE(*ended) << "the write did not fail";

    EXPECT_FALSE(sender.send("later"));
    EXPECT_EQ(budget->held(), 0u);
}

// The push past the cap comes after the forwarder was woken for the message
// before it, at each point of its way to the (failing) write: where the
// forwarder sees the overflow before it is told, the client must still lose
// its connection.
TEST(Forwarder, AClientPastItsCapLosesItsConnectionWhereverTheForwarderIs) {
    for (int steps = 0; steps < 12; ++steps) {
        asio::io_context io;
        const auto socket = std::make_shared<WebSocket>(asio::make_strand(io));
        beast::get_lowest_layer(*socket).socket().open(asio::ip::tcp::v4());
        const auto queue = OutgoingQueue::create(64);
        const Sender sender = queue->make_sender();
        asio::co_spawn(socket->get_executor(), forward(socket, queue, "client-1"), asio::detached);
        io.poll();  // waiting for the first message
        ASSERT_TRUE(sender.send("first"));
        for (int i = 0; i < steps; ++i) io.run_one();
        (void)sender.send(std::string(64, 'x'));
        io.run_for(std::chrono::seconds(60));
        // Unless the failed write ended the forwarder first.
        if (queue->overflowed()) {
            EXPECT_FALSE(beast::get_lowest_layer(*socket).socket().is_open())
                << "the client kept its connection, " << steps << " steps";
        }
    }
}

}  // namespace
}  // namespace tlvn_link::ws
