// GetNextDispatch hands out what one round trip fetched, one message per
// call, with the results that calls made one by one would give.

#include "standin_fixture.hpp"

namespace standin_test {
namespace {

// A message of `size` bytes (header included) whose body is filled with `mark`.
std::vector<std::uint8_t> raw_message(std::uint32_t size, std::uint8_t mark) {
    std::vector<std::uint8_t> raw(size, mark);
    const std::uint32_t header[] = {size, 6, 4};  // size, version, an id nothing else sends
    std::memcpy(raw.data(), header, sizeof header);
    return raw;
}

TEST_F(StandinTest, MessagesBeyondOneBatchArriveWholeInOrderEachLoggedAsOneDispatch) {
    HANDLE h = open_drained();
    server.clear_calls();
    const std::uint32_t large = protocol::dispatch_batch_bytes / 2 + 16;
    std::vector<std::vector<std::uint8_t>> sent;
    for (std::uint8_t i = 0; i < 5; ++i) sent.push_back(raw_message(large + i, i));
    for (std::uint8_t i = 0; i < 200; ++i) sent.push_back(raw_message(16 + i % 7, static_cast<std::uint8_t>(100 + i)));
    sent.push_back(raw_message(protocol::dispatch_batch_bytes + 64, 77));  // alone larger than a batch
    for (const auto& raw : sent) server.queue_message(raw);

    const auto received = drain(h);
    ASSERT_EQ(received.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(received[i].bytes, sent[i]) << i;
    // Every message plus the empty poll that ended the drain.
    EXPECT_EQ(server.calls("SimConnect_GetNextDispatch").size(), sent.size() + 1);
    SimConnect_Close(h);
}

TEST_F(StandinTest, AnInjectedDispatchFaultComesInItsPlaceAndLosesNoMessage) {
    HANDLE h = open_drained();
    for (std::uint8_t i = 1; i <= 4; ++i) server.queue_message(raw_message(16, i));
    server.fail_call("SimConnect_GetNextDispatch", 3, 7);

    std::vector<HRESULT> results;
    std::vector<std::uint8_t> marks;
    for (int i = 0; i < 6; ++i) {
        SIMCONNECT_RECV* data = nullptr;
        DWORD size = 0;
        results.push_back(SimConnect_GetNextDispatch(h, &data, &size));
        if (results.back() == SIMCONNECT_S_OK) marks.push_back(reinterpret_cast<const std::uint8_t*>(data)[12]);
    }
    EXPECT_EQ(results, (std::vector<HRESULT>{0, 0, 7, 0, 0, SIMCONNECT_E_FAIL}));
    EXPECT_EQ(marks, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    SimConnect_Close(h);
}

TEST_F(StandinTest, AMessageQueuedAfterTheLastFetchedOneIsHandedOutAtOnce) {
    HANDLE h = open_drained();
    server.queue_message(raw_message(16, 1));
    auto first = next_message(h);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bytes, raw_message(16, 1));
    // The fetch that brought the first saw an empty queue behind it; that is
    // no answer for the next call.
    server.queue_message(raw_message(16, 2));
    auto second = next_message(h);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->bytes, raw_message(16, 2));
    EXPECT_FALSE(next_message(h));
    SimConnect_Close(h);
}

}  // namespace
}  // namespace standin_test
