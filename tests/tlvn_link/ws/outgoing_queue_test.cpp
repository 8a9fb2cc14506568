#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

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
    int overflowed = 0;
    queue->set_notify([&] { ++notified; });
    queue->set_overflow([&] { ++overflowed; });
    const Sender sender = queue->make_sender();
    for (const char* text : {"aaaa", "bbbb", "cccc"}) ASSERT_TRUE(sender.send(text)) << text;
    EXPECT_FALSE(queue->overflowed());
    EXPECT_FALSE(sender.send("d"));
    EXPECT_FALSE(sender.send("e"));
    EXPECT_TRUE(queue->overflowed());
    EXPECT_EQ(overflowed, 1);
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

}  // namespace
}  // namespace tlvn_link::ws
