// A connection's read buffer: what it holds of a message counts against the
// clients' budget, and a large message's memory goes with it.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "read_buffer.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"

namespace tlvn_link::ws {
namespace {

constexpr std::size_t small_message = 1000;
constexpr std::size_t large_message = std::size_t{1} << 20;

// As a read appends a piece of a message.
void append(ReadBuffer& read, std::size_t size, char byte) {
    const auto space = read.buffer().prepare(size);
    std::memset(space.data(), byte, size);
    read.buffer().commit(size);
}

TEST(ReadBuffer, CountsWhatItHoldsOfAMessageUntilTheMessageIsTaken) {
    const auto budget = QueueBudget::create(std::numeric_limits<std::size_t>::max());
    const auto queue = OutgoingQueue::create(std::numeric_limits<std::size_t>::max(), budget);
    {
        ReadBuffer read(*queue);
        append(read, small_message / 2, 'a');
        EXPECT_TRUE(read.counted());
        append(read, small_message / 2, 'a');
        EXPECT_TRUE(read.counted());
        EXPECT_EQ(budget->held(), small_message);
        EXPECT_EQ(read.take(), std::string(small_message, 'a'));
        EXPECT_EQ(budget->held(), 0u);
        append(read, 3, 'b');
        EXPECT_TRUE(read.counted());
        EXPECT_EQ(read.take(), "bbb") << "nothing of the last message is left";
        append(read, small_message, 'c');
        EXPECT_TRUE(read.counted());
    }
    EXPECT_EQ(budget->held(), 0u) << "a buffer that goes counts no more";
}

TEST(ReadBuffer, KeepsASmallBufferForTheNextMessageAndGivesALargeOneBack) {
    const auto queue = OutgoingQueue::create();
    ReadBuffer read(*queue);
    append(read, small_message, 'a');
    (void)read.take();
    EXPECT_GE(read.buffer().capacity(), small_message);
    append(read, large_message, 'b');
    EXPECT_EQ(read.take().size(), large_message);
    EXPECT_LE(read.buffer().capacity(), 64u * 1024) << "a large message's memory outlived it";
}

}  // namespace
}  // namespace tlvn_link::ws
