#include "standin_fixture.hpp"

namespace standin_test {
namespace {

using protocol::NullText;
using protocol::Value;

TEST(StandinOpen, FailsWithoutListenerOrName) {
    std::uint16_t dead_port;
    {
        sim_standin::Server gone;
        gone.start();
        dead_port = gone.port();
    }
    const std::string dead = "127.0.0.1:" + std::to_string(dead_port);
    setenv(protocol::address_variable, dead.c_str(), 1);
    HANDLE h = nullptr;
    EXPECT_EQ(SimConnect_Open(&h, "Test", nullptr, 0, nullptr, 0), SIMCONNECT_E_FAIL);
    EXPECT_EQ(h, nullptr);

    sim_standin::Server server;
    server.start();
    for (const char* address : {"not an address", "127.0.0.1:0"}) {
        setenv(protocol::address_variable, address, 1);
        EXPECT_EQ(SimConnect_Open(&h, "Test", nullptr, 0, nullptr, 0), SIMCONNECT_E_FAIL) << address;
    }
    setenv(protocol::address_variable, server.address().c_str(), 1);
    EXPECT_EQ(SimConnect_Open(&h, nullptr, nullptr, 0, nullptr, 0), SIMCONNECT_E_FAIL);
    EXPECT_EQ(SimConnect_Open(nullptr, "Test", nullptr, 0, nullptr, 0), SIMCONNECT_E_FAIL);
    EXPECT_TRUE(server.calls().empty());

    ASSERT_EQ(SimConnect_Open(&h, "Test", nullptr, 0, nullptr, 0), SIMCONNECT_S_OK);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(server.open_connections(), 1u);
    EXPECT_EQ(SimConnect_Close(h), SIMCONNECT_S_OK);
}

TEST_F(StandinTest, OpenQueuesTheOpenMessageThenNothing) {
    HANDLE h = nullptr;
    ASSERT_EQ(SimConnect_Open(&h, "Talverin", nullptr, 0, nullptr, 0), SIMCONNECT_S_OK);
    auto open = next_message(h);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->id(), static_cast<std::uint32_t>(SIMCONNECT_RECV_ID_OPEN));
    EXPECT_EQ(open->u32(0), sizeof(SIMCONNECT_RECV_OPEN));
    EXPECT_EQ(open->bytes.size(), sizeof(SIMCONNECT_RECV_OPEN));
    EXPECT_EQ(open->u32(4), 6u);
    EXPECT_EQ(open->text(12, 256), "Stand-in Simulator");

    SIMCONNECT_RECV* data = nullptr;
    DWORD size = 0;
    EXPECT_EQ(SimConnect_GetNextDispatch(h, &data, &size), SIMCONNECT_E_FAIL);
    EXPECT_EQ(SimConnect_Close(h), SIMCONNECT_S_OK);
}

TEST_F(StandinTest, LogsEveryCallWithItsArgumentsInOrder) {
    HANDLE h = nullptr;
    ASSERT_EQ(SimConnect_Open(&h, "Talverin", nullptr, 0, nullptr, 0), SIMCONNECT_S_OK);
    SimConnect_AddToDataDefinition(h, 300, "PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64, 0.0f,
                                   SIMCONNECT_UNUSED);
    SimConnect_AddToDataDefinition(h, 0, "Initial Position", nullptr, SIMCONNECT_DATATYPE_INITPOSITION, 0.5f, 7);
    SimConnect_RequestFacilityData(h, 444, 12, "KSEA", "");
    SimConnect_TransmitClientEvent(h, 1000, 2, 1, 0, SIMCONNECT_EVENT_FLAG_GROUPID_IS_PRIORITY);
    SimConnect_GetNextDispatch(h, nullptr, nullptr);  // refused locally, not sent
    drain(h);
    SimConnect_Close(h);

    const std::vector<std::pair<std::string, std::vector<Value>>> expected = {
        {"SimConnect_Open", {std::string("Talverin"), 0u, 0u}},
        {"SimConnect_AddToDataDefinition",
         {300u, std::string("PLANE LATITUDE"), std::string("degrees"), 4u, 0.0f, 4294967295u}},
        {"SimConnect_AddToDataDefinition", {0u, std::string("Initial Position"), NullText{}, 12u, 0.5f, 7u}},
        {"SimConnect_RequestFacilityData", {444u, 12u, std::string("KSEA"), std::string("")}},
        {"SimConnect_TransmitClientEvent", {1000u, 2u, 1u, 0u, 16u}},
        {"SimConnect_Close", {}},
    };
    auto calls = server.calls();
    // How many dispatches the facility answer takes is the facility module's business.
    std::erase_if(calls, [](const auto& c) { return c.function == "SimConnect_GetNextDispatch"; });
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].function, expected[i].first) << i;
        EXPECT_EQ(calls[i].args, expected[i].second) << calls[i].function;
        EXPECT_EQ(calls[i].connection, calls[0].connection);
    }
    // The open message and at least one empty poll.
    EXPECT_GE(server.calls("SimConnect_GetNextDispatch").size(), 2u);
    server.clear_calls();
    EXPECT_TRUE(server.calls().empty());
}

TEST_F(StandinTest, InjectedFaultFailsOnlyTheNthCallAndHasNoEffect) {
    HANDLE h = open_drained();
    server.fail_call("SimConnect_AddToDataDefinition", 2, 7);  // positive results are failures too
    const char* vars[] = {"PLANE LATITUDE", "PLANE LONGITUDE", "PLANE ALTITUDE"};
    std::vector<HRESULT> results;
    for (const char* v : vars)
        results.push_back(
            SimConnect_AddToDataDefinition(h, 4, v, "degrees", SIMCONNECT_DATATYPE_FLOAT64, 0, SIMCONNECT_UNUSED));
    EXPECT_EQ(results, (std::vector<HRESULT>{0, 7, 0}));
    EXPECT_EQ(server.calls("SimConnect_AddToDataDefinition").size(), 3u);

    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 1, 4, 0, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0), SIMCONNECT_S_OK);
    auto data = next_message(h);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->u32(36), 2u);  // the failed entry was not added
    EXPECT_EQ(data->bytes.size(), 40u + 16u);

    // Counted across connections, from the time of the injection.
    server.fail_call("SimConnect_TransmitClientEvent", 1, SIMCONNECT_E_FAIL);
    HANDLE other = open_drained();
    EXPECT_EQ(SimConnect_TransmitClientEvent(other, 0, 1, 0, 0, 0), SIMCONNECT_E_FAIL);
    EXPECT_EQ(SimConnect_TransmitClientEvent(h, 0, 1, 0, 0, 0), SIMCONNECT_S_OK);
    SimConnect_Close(other);
    SimConnect_Close(h);
}

TEST_F(StandinTest, QuitAndQueuedRawMessagesArriveInOrderAndStayValid) {
    HANDLE h = nullptr;
    ASSERT_EQ(SimConnect_Open(&h, "Test", nullptr, 0, nullptr, 0), SIMCONNECT_S_OK);
    const std::vector<std::uint8_t> raw = {16, 0, 0, 0, 6, 0, 0, 0, 4, 0, 0, 0, 0xAB, 0xCD, 0xEF, 0x01};
    server.queue_message(raw);
    server.send_quit();

    SIMCONNECT_RECV* first = nullptr;
    DWORD first_size = 0;
    ASSERT_EQ(SimConnect_GetNextDispatch(h, &first, &first_size), SIMCONNECT_S_OK);
    EXPECT_EQ(first->dwID, static_cast<DWORD>(SIMCONNECT_RECV_ID_OPEN));
    // Other calls on the handle leave the message in place.
    SimConnect_MapClientEventToSimEvent(h, 0, "FREEZE_LATITUDE_LONGITUDE_SET");
    EXPECT_EQ(first->dwSize, sizeof(SIMCONNECT_RECV_OPEN));
    EXPECT_STREQ(reinterpret_cast<SIMCONNECT_RECV_OPEN*>(first)->szApplicationName, "Stand-in Simulator");

    auto queued = next_message(h);
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->bytes, raw);
    auto quit = next_message(h);
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->id(), static_cast<std::uint32_t>(SIMCONNECT_RECV_ID_QUIT));
    EXPECT_EQ(quit->bytes.size(), sizeof(SIMCONNECT_RECV_QUIT));
    EXPECT_FALSE(next_message(h));
    SimConnect_Close(h);
}

TEST_F(StandinTest, DeadHandlesFailWithoutCrashing) {
    HANDLE live = open_drained();
    HANDLE closed = open_drained();
    ASSERT_EQ(SimConnect_Close(closed), SIMCONNECT_S_OK);
    const HANDLE dead[] = {nullptr, closed, reinterpret_cast<HANDLE>(0x1234), reinterpret_cast<HANDLE>(&live)};
    SIMCONNECT_DATA_INITPOSITION position{};
    double block = 1.0;
    SIMCONNECT_RECV* data = nullptr;
    DWORD size = 0;
    for (HANDLE h : dead) {
        const HRESULT results[] = {
            SimConnect_GetNextDispatch(h, &data, &size),
            SimConnect_AddToDataDefinition(h, 1, "X", "", SIMCONNECT_DATATYPE_FLOAT64, 0, SIMCONNECT_UNUSED),
            SimConnect_RequestDataOnSimObject(h, 1, 1, 0, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0),
            SimConnect_SetDataOnSimObject(h, 1, 0, 0, 0, 8, &block),
            SimConnect_TransmitClientEvent(h, 0, 1, 0, 0, 0),
            SimConnect_MapClientEventToSimEvent(h, 1, "GEAR_UP"),
            SimConnect_AddToFacilityDefinition(h, 1, "OPEN AIRPORT"),
            SimConnect_RequestFacilityData(h, 1, 1, "KSEA", ""),
            SimConnect_AICreateNonATCAircraft(h, "T", "N1", position, 1),
            SimConnect_AICreateParkedATCAircraft(h, "T", "N1", "KSEA", 1),
            SimConnect_AICreateSimulatedObject(h, "T", position, 1),
            SimConnect_AIReleaseControl(h, 1000, 1),
            SimConnect_AIRemoveObject(h, 1000, 1),
            SimConnect_Close(h),
        };
        for (HRESULT r : results) EXPECT_NE(r, SIMCONNECT_S_OK) << h;
    }
    // Null out-pointers and data blocks on a live handle.
    EXPECT_NE(SimConnect_GetNextDispatch(live, nullptr, &size), SIMCONNECT_S_OK);
    server.queue_message(std::vector<std::uint8_t>{12, 0, 0, 0, 6, 0, 0, 0, 3, 0, 0, 0});
    EXPECT_EQ(SimConnect_GetNextDispatch(live, &data, nullptr), SIMCONNECT_S_OK);
    EXPECT_EQ(SimConnect_SetDataOnSimObject(live, 1, 0, 0, 0, 8, nullptr), SIMCONNECT_S_OK);
    EXPECT_EQ(SimConnect_Close(live), SIMCONNECT_S_OK);
}

// A live link with nothing queued answers E_FAIL; once the stand-in has
// closed the link, every call answers "pipe broken", as the simulator's own
// library does after a crash.
TEST_F(StandinTest, AnEmptyQueueIsEFailAndALostLinkIsPipeBroken) {
    constexpr HRESULT pipe_broken = static_cast<HRESULT>(0xC000014Bu);
    HANDLE h = open_drained();
    SIMCONNECT_RECV* data = nullptr;
    DWORD size = 0;
    EXPECT_EQ(SimConnect_GetNextDispatch(h, &data, &size), SIMCONNECT_E_FAIL);
    EXPECT_EQ(SimConnect_GetNextDispatch(h, &data, &size), SIMCONNECT_E_FAIL);
    server.stop();
    EXPECT_EQ(server.open_connections(), 0u);
    EXPECT_EQ(SimConnect_GetNextDispatch(h, &data, &size), pipe_broken);
    EXPECT_EQ(SimConnect_GetNextDispatch(h, &data, &size), pipe_broken);
    EXPECT_EQ(SimConnect_MapClientEventToSimEvent(h, 1, "GEAR_UP"), pipe_broken);
    EXPECT_EQ(SimConnect_Close(h), pipe_broken);
}

}  // namespace
}  // namespace standin_test
