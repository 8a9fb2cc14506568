// The forwarder's end as its queue sees it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/strand.hpp>

#include "forwarder.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"

namespace asio = boost::asio;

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

}  // namespace
}  // namespace tlvn_link::ws
