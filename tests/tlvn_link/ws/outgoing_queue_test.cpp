#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tlvn_link/ws/outgoing_queue.hpp"

namespace tlvn_link::ws {
namespace {

using Texts = std::deque<std::string>;

TEST(OutgoingQueue, KeepsTheOrderOfEveryProducer) {
    const auto queue = OutgoingQueue::create();
    const Sender first = queue->make_sender();
    const Sender second = queue->make_sender();
    const Sender copy = first;
    EXPECT_TRUE(first.send("a"));
    EXPECT_TRUE(second.send("b"));
    EXPECT_TRUE(copy.send("c"));
    EXPECT_TRUE(first.send("d"));
    Texts taken;
    EXPECT_FALSE(queue->take_all(taken));
    EXPECT_EQ(taken, (Texts{"a", "b", "c", "d"}));
    EXPECT_FALSE(queue->take_all(taken));
    EXPECT_EQ(taken.size(), 4u);
}

TEST(OutgoingQueue, ClosesOnlyWhenTheLastHandleGoesAndStillHandsOutWhatWasQueued) {
    const auto queue = OutgoingQueue::create();
    int notified = 0;
    queue->set_notify([&] { ++notified; });
    std::optional<Sender> first = queue->make_sender();
    std::optional<Sender> second = queue->make_sender();
    std::optional<Sender> copy = first;
    ASSERT_TRUE(second->send("last words"));
    EXPECT_EQ(notified, 1);

    first.reset();
    second.reset();
    Texts taken;
    EXPECT_FALSE(queue->take_all(taken)) << "a copy of the first handle is still alive";
    copy.reset();
    EXPECT_EQ(notified, 2) << "closing wakes the consumer";
    EXPECT_TRUE(queue->take_all(taken));
    EXPECT_EQ(taken, (Texts{"last words"}));
}

TEST(OutgoingQueue, DropsWhatIsQueuedOnceTheConsumerEnded) {
    const auto queue = OutgoingQueue::create();
    int notified = 0;
    queue->set_notify([&] { ++notified; });
    const Sender sender = queue->make_sender();
    ASSERT_TRUE(sender.send("before"));
    queue->consumer_ended();
    EXPECT_FALSE(sender.send("after"));
    Texts taken;
    (void)queue->take_all(taken);
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(notified, 1) << "nobody is woken for a dropped message";
}

// Room for exactly three four-byte messages.
constexpr std::size_t three_messages = 3 * (4 + OutgoingQueue::per_message_bytes);

TEST(OutgoingQueue, ThePushPastTheCapDropsEverythingAndTellsTheConsumerOnce) {
    const auto queue = OutgoingQueue::create(three_messages);
    int notified = 0;
    std::vector<Overflow> overflows;
    queue->set_notify([&] { ++notified; });
    queue->set_overflow([&](const Overflow& overflow) { overflows.push_back(overflow); });
    const Sender sender = queue->make_sender();
    for (const char* text : {"aaaa", "bbbb", "cccc"}) ASSERT_TRUE(sender.send(text)) << text;
    EXPECT_FALSE(queue->overflowed());
    EXPECT_FALSE(sender.send("d"));
    EXPECT_FALSE(sender.send("e"));
    EXPECT_TRUE(queue->overflowed());
    ASSERT_EQ(overflows.size(), 1u);
    EXPECT_EQ(overflows[0].cause, Overflow::Cause::own_cap);
    EXPECT_EQ(overflows[0].bound, three_messages);
    EXPECT_EQ(overflows[0].backlog, three_messages);
    EXPECT_EQ(notified, 3) << "the overflow is no message to wake for";
    Texts taken;
    (void)queue->take_all(taken);
    EXPECT_TRUE(taken.empty()) << "what was queued is released";
}

TEST(OutgoingQueue, TakenMessagesCountUntilTheyAreWritten) {
    const auto queue = OutgoingQueue::create(three_messages);
    const Sender sender = queue->make_sender();
    for (const char* text : {"aaaa", "bbbb", "cccc"}) ASSERT_TRUE(sender.send(text));
    Texts taken;
    (void)queue->take_all(taken);
    queue->written(4);
    queue->written(4);
    EXPECT_TRUE(sender.send("dddd"));
    EXPECT_TRUE(sender.send("eeee"));
    EXPECT_FALSE(sender.send("ffff")) << "the third taken message is not written yet";
}

// Queues of one budget, each with what it was told when it overflowed.
struct Member {
    std::shared_ptr<OutgoingQueue> queue;
    Sender sender;
    std::vector<Overflow> overflows = {};

    explicit Member(const std::shared_ptr<QueueBudget>& budget)
        : queue(OutgoingQueue::create(1024, budget)), sender(queue->make_sender()) {
        queue->set_overflow([this](const Overflow& overflow) { overflows.push_back(overflow); });
    }
    void fill(int messages) {
        for (int i = 0; i < messages; ++i) ASSERT_TRUE(sender.send("aaaa"));
    }
};

constexpr std::size_t message_cost = 4 + OutgoingQueue::per_message_bytes;

TEST(QueueBudget, ThePushPastTheBoundDisconnectsTheLargestBacklogOnly) {
    const auto budget = QueueBudget::create(10 * message_cost);
    Member small(budget), large(budget), pushing(budget);
    small.fill(2);
    large.fill(5);
    pushing.fill(3);
    EXPECT_EQ(budget->held(), 10 * message_cost) << "at the bound, not past it";
    EXPECT_TRUE(large.overflows.empty());

    EXPECT_TRUE(pushing.sender.send("aaaa")) << "the push that passed the bound was not the largest's";
    ASSERT_EQ(large.overflows.size(), 1u);
    EXPECT_EQ(large.overflows[0].cause, Overflow::Cause::budget);
    EXPECT_EQ(large.overflows[0].bound, 10 * message_cost);
    EXPECT_EQ(large.overflows[0].backlog, 5 * message_cost);
    EXPECT_TRUE(large.queue->overflowed());
    EXPECT_FALSE(large.sender.send("aaaa"));
    Texts taken;
    (void)large.queue->take_all(taken);
    EXPECT_TRUE(taken.empty()) << "what it held is released";

    EXPECT_TRUE(small.overflows.empty());
    EXPECT_TRUE(pushing.overflows.empty());
    EXPECT_EQ(budget->held(), 6 * message_cost);
    EXPECT_TRUE(small.sender.send("aaaa"));
}

TEST(QueueBudget, APusherHoldingTheMostIsTheOneDisconnected) {
    const auto budget = QueueBudget::create(4 * message_cost);
    Member other(budget), pushing(budget);
    other.fill(1);
    pushing.fill(3);
    EXPECT_FALSE(pushing.sender.send("aaaa"));
    EXPECT_EQ(pushing.overflows.size(), 1u);
    EXPECT_TRUE(other.overflows.empty());
    EXPECT_EQ(budget->held(), 1 * message_cost);
}

// Whatever way a queue lets go of its messages, the budget gets them back.
TEST(QueueBudget, WrittenEndedAndDestroyedQueuesGiveTheirBytesBack) {
    const auto budget = QueueBudget::create(8 * message_cost);
    Member written(budget), ended(budget);
    auto destroyed = std::make_unique<Member>(budget);
    written.fill(2);
    ended.fill(2);
    destroyed->fill(2);
    Texts taken;
    (void)written.queue->take_all(taken);
    written.queue->written(4);
    EXPECT_EQ(budget->held(), 5 * message_cost) << "taken messages count until written";
    (void)ended.queue->consumer_ended();
    EXPECT_EQ(budget->held(), 3 * message_cost);
    destroyed.reset();
    EXPECT_EQ(budget->held(), 1 * message_cost);
}

// What a connection holds of the messages it receives counts with its queue
// against the budget, in place of what it held when last counted.
TEST(QueueBudget, ReceivedBytesCountAndTheConnectionHoldingTheMostIsDisconnected) {
    const auto budget = QueueBudget::create(10 * message_cost);
    Member queued(budget), receiving(budget), pushing(budget);
    queued.fill(3);
    EXPECT_TRUE(receiving.queue->hold_received(4 * message_cost));
    EXPECT_TRUE(receiving.queue->hold_received(5 * message_cost));
    EXPECT_EQ(budget->held(), 8 * message_cost);
    pushing.fill(2);
    EXPECT_TRUE(receiving.overflows.empty()) << "at the bound, not past it";

    EXPECT_TRUE(pushing.sender.send("aaaa"));
    ASSERT_EQ(receiving.overflows.size(), 1u);
    EXPECT_EQ(receiving.overflows[0].cause, Overflow::Cause::budget);
    EXPECT_EQ(receiving.overflows[0].bound, 10 * message_cost);
    EXPECT_EQ(receiving.overflows[0].received, 5 * message_cost);
    EXPECT_EQ(receiving.overflows[0].backlog, 0u);
    EXPECT_EQ(budget->held(), 6 * message_cost) << "what it held no longer counts";
    EXPECT_FALSE(receiving.queue->hold_received(6 * message_cost));
    EXPECT_EQ(budget->held(), 6 * message_cost);
    EXPECT_TRUE(queued.overflows.empty());
    EXPECT_TRUE(pushing.overflows.empty());
}

TEST(QueueBudget, AReceivedPiecePastTheBoundDisconnectsWhoeverHoldsTheMost) {
    const auto budget = QueueBudget::create(4 * message_cost);
    Member queued(budget), receiving(budget), third(budget);
    queued.fill(3);
    EXPECT_TRUE(receiving.queue->hold_received(2 * message_cost)) << "the one with its queue holds more";
    ASSERT_EQ(queued.overflows.size(), 1u);
    EXPECT_EQ(queued.overflows[0].received, 0u);
    EXPECT_TRUE(third.queue->hold_received(message_cost));
    EXPECT_FALSE(receiving.queue->hold_received(4 * message_cost)) << "now it holds the most itself";
    EXPECT_EQ(receiving.overflows.size(), 1u);
    EXPECT_TRUE(third.overflows.empty());
    EXPECT_EQ(budget->held(), message_cost);
}

// Only its queue counts against a client's own cap.
TEST(QueueBudget, ReceivedBytesGoBackWhenCountedLessOrWhenTheQueueGoes) {
    const auto budget = QueueBudget::create(100 * message_cost);
    Member receiving(budget);
    auto destroyed = std::make_unique<Member>(budget);
    EXPECT_TRUE(receiving.queue->hold_received(2 * receiving.queue->byte_cap()));
    EXPECT_TRUE(receiving.overflows.empty()) << "more than its cap";
    EXPECT_TRUE(destroyed->queue->hold_received(2 * message_cost));
    destroyed->fill(1);
    EXPECT_TRUE(receiving.queue->hold_received(message_cost));
    EXPECT_EQ(budget->held(), 4 * message_cost);
    (void)receiving.queue->consumer_ended();
    EXPECT_EQ(budget->held(), 4 * message_cost) << "the connection still holds it when its forwarder ends";
    destroyed.reset();
    EXPECT_EQ(budget->held(), message_cost);
    EXPECT_TRUE(receiving.queue->hold_received(0));
    EXPECT_EQ(budget->held(), 0u);
}

}  // namespace
}  // namespace tlvn_link::ws
