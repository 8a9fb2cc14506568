/*
 * getNextDispatch takes one queued message per call and returns -1 when none waits or when it
 * stored object data, 0 otherwise. An assigned-object-id message for request ids 1 to 1000 files
 * the object id in a table that getRegisteredObjectId empties on read. Every assignment, filed or
 * not, is followed by releasing AI control and two freeze events. Object data for request 1004
 * fills the store getAircraftData returns.
 */
#include <climits>

#include "traffic_fixture.hpp"

namespace traffic_test {
namespace {

using TlvnTrafficDispatch = TrafficTest;

// The exact three calls an assignment causes: AIReleaseControl with the object and 1001, then
// TransmitClientEvent for events 0 and 2, each with data 1, group 0 and the priority flag.
void expect_release_and_freezes(const std::vector<sim_standin::CallRecord>& calls, std::uint32_t object) {
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].function, "SimConnect_AIReleaseControl");
    EXPECT_EQ(u32(calls[0], 0), object);
    EXPECT_EQ(u32(calls[0], 1), 1001u);
    constexpr std::uint32_t freeze_events[] = {0, 2};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& c = calls[1 + i];
        EXPECT_EQ(c.function, "SimConnect_TransmitClientEvent");
        const std::vector<std::uint32_t> args{object, freeze_events[i], 1, 0,
                                              SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY};
        for (std::size_t a = 0; a < args.size(); ++a) EXPECT_EQ(u32(c, a), args[a]) << "event " << i << " arg " << a;
    }
}

TEST_F(TlvnTrafficDispatch, NothingWaitingGivesMinusOne) {
    EXPECT_EQ(getNextDispatch(), -1);
    EXPECT_TRUE(calls_but_dispatch().empty());
}

TEST_F(TlvnTrafficDispatch, AssignedIdIsFiledReleasedAndFrozen) {
    server.queue_message(assigned_message(1000, 4242));
    EXPECT_EQ(getNextDispatch(), 0);
    expect_release_and_freezes(calls_but_dispatch(), 4242);
    EXPECT_EQ(getRegisteredObjectId(1000), 4242);
    // Reading clears the entry, so a second read gives 0.
    EXPECT_EQ(getRegisteredObjectId(1000), 0);  // handed out once
    EXPECT_EQ(getRegisteredObjectId(1001), 0);
}

TEST_F(TlvnTrafficDispatch, LaterAssignmentReplacesAnUnfetchedId) {
    server.queue_message(assigned_message(1, 10));
    server.queue_message(assigned_message(1, 11));
    // One getNextDispatch per queued message; the table keeps only the last object id for request
    // 1.
    pump(2);
    EXPECT_EQ(getRegisteredObjectId(1), 11);
}

// All three calls still go out though the first release and first event fail, and the id is still
// filed with 0 returned.
TEST_F(TlvnTrafficDispatch, ReleaseAndFreezesGoOutEvenWhenOneFails) {
    server.fail_call("SimConnect_AIReleaseControl", 1, SIMCONNECT_E_FAIL);
    server.fail_call("SimConnect_TransmitClientEvent", 1, SIMCONNECT_E_FAIL);
    server.queue_message(assigned_message(5, 77));
    EXPECT_EQ(getNextDispatch(), 0);
    expect_release_and_freezes(calls_but_dispatch(), 77);
    EXPECT_EQ(getRegisteredObjectId(5), 77);
}

TEST_F(TlvnTrafficDispatch, RequestIdsOutsideTheTableAreNotFiled) {
    for (std::uint32_t request : {0u, 1001u, 5000u, 0xFFFFFFFFu}) {
        // Cleared each round so the helper sees only this message's three calls.
        server.clear_calls();
        // Gives each request its own object id; 0xFFFFFFFF % 50 is 45, so object 945.
        server.queue_message(assigned_message(request, 900 + request % 50));
        EXPECT_EQ(getNextDispatch(), 0) << request;
        expect_release_and_freezes(calls_but_dispatch(), 900 + request % 50);
    }
    for (int request = 1; request <= 1000; ++request) ASSERT_EQ(getRegisteredObjectId(request), 0) << request;
    // Queries outside 1..1000, including negatives and the int limits, give 0.
    for (int request : {0, -1, INT_MIN, 1001, INT_MAX}) EXPECT_EQ(getRegisteredObjectId(request), 0) << request;
}

TEST_F(TlvnTrafficDispatch, MessagesOfOtherKindsAreDropped) {
    const Bytes exception = message(SIMCONNECT_RECV_ID_EXCEPTION, {1, 2, 3});
    const Bytes event = message(SIMCONNECT_RECV_ID_EVENT, {0, 1, 2});
    // Holds the request field but no object id, so it is dropped rather than filed under 3.
    const Bytes truncated_assignment = message(SIMCONNECT_RECV_ID_ASSIGNED_OBJECT_ID, {3});
    for (const auto& m : {exception, event, truncated_assignment}) {
        server.queue_message(m);
        EXPECT_EQ(getNextDispatch(), 0);
    }
    EXPECT_TRUE(calls_but_dispatch().empty());
    EXPECT_EQ(getRegisteredObjectId(3), 0);
}

TEST_F(TlvnTrafficDispatch, UserAircraftDataCopiesAll136Bytes) {
    Bytes block(136);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i + 1);
    server.queue_message(object_data_message(1004, 0, block));
    // Object data gives -1, the same as an empty queue.
    EXPECT_EQ(getNextDispatch(), -1);
    const UserAircraftData data = getAircraftData();
    EXPECT_EQ(bytes_of(data), block);
    std::int32_t day;
    // zuluDayOfWeek sits at offset 104, as pinned in the placeholders test.
    std::memcpy(&day, block.data() + 104, 4);
    EXPECT_EQ(data.zuluDayOfWeek, day);

    // getAircraftData itself sends a request: 1004, definition 15, object 0, period once.
    const auto requests = calls("SimConnect_RequestDataOnSimObject");
    ASSERT_EQ(requests.size(), 1u);
    const std::vector<std::uint32_t> args{1004, 15, 0, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0};
    for (std::size_t a = 0; a < args.size(); ++a) EXPECT_EQ(u32(requests[0], a), args[a]) << "arg " << a;
}

TEST_F(TlvnTrafficDispatch, ObjectDataOfOtherOrShortRequestsStoresNothing) {
    getAircraftData();
    drain();
    const UserAircraftData before = getAircraftData();
    drain();
    const Bytes full(136, 0xAB);
    const Bytes shorter(100, 0xCD);
    // Wrong request 1003, a 100-byte block short of 136, and 4 bytes where a double altitude needs
    // 8: none may be stored.
    for (const auto& m : {object_data_message(1003, 0, full), object_data_message(1004, 0, shorter),
                          object_data_message(1006, 31, Bytes(4, 1))}) {
        server.queue_message(m);
        EXPECT_EQ(getNextDispatch(), -1);
    }
    EXPECT_EQ(bytes_of(getAircraftData()), bytes_of(before));
    EXPECT_EQ(getGroundAlt(31), -1.0);
}

}  // namespace
}  // namespace traffic_test
