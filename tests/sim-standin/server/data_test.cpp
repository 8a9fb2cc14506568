#include "standin_fixture.hpp"

namespace standin_test {
namespace {

struct Entry {
    const char* datum;
    const char* units;
    SIMCONNECT_DATATYPE type;
};

void define(HANDLE h, DWORD define_id, std::initializer_list<Entry> entries) {
    for (const auto& e : entries)
        ASSERT_EQ(SimConnect_AddToDataDefinition(h, define_id, e.datum, e.units, e.type, 0, SIMCONNECT_UNUSED),
                  SIMCONNECT_S_OK);
}

bool is_data_for(const Message& m, std::uint32_t request_id) {
    return m.id() == SIMCONNECT_RECV_ID_SIMOBJECT_DATA && m.u32(12) == request_id;
}

std::size_t count_data(const std::vector<Message>& messages, std::uint32_t request_id) {
    return static_cast<std::size_t>(
        std::count_if(messages.begin(), messages.end(), [&](const Message& m) { return is_data_for(m, request_id); }));
}

std::uint32_t calls_on(const sim_standin::Server& server, std::uint64_t connection) {
    std::uint32_t n = 0;
    for (const auto& c : server.calls()) n += c.connection == connection;
    return n;
}

TEST_F(StandinTest, UserAircraftDataIsPackedByTheDefinition) {
    HANDLE h = open_drained();
    const std::string long_type(40, 'T');
    server.set_user_value("PLANE LATITUDE", 51.5);
    server.set_user_text("ATC TYPE", long_type);
    server.set_user_text("ATC MODEL", "A320NEO-LONG");
    define(h, 300,
           {{"PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64},
            {"ZULU DAY OF WEEK", "number", SIMCONNECT_DATATYPE_INT32},
            {"WING SPAN", "meters", SIMCONNECT_DATATYPE_FLOAT32},
            {"ATC TYPE", "", SIMCONNECT_DATATYPE_STRING256},
            {"ATC MODEL", "", SIMCONNECT_DATATYPE_STRING8},
            {"NO SUCH VARIABLE", "", SIMCONNECT_DATATYPE_FLOAT64},
            {"AI TRAFFIC ASSIGNED PARKING", "", SIMCONNECT_DATATYPE_STRING64},
            {"SIM ON GROUND", "", SIMCONNECT_DATATYPE_INT32}});
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 333, 300, 0, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0), SIMCONNECT_S_OK);
    auto m = next_message(h);
    ASSERT_TRUE(m);
    constexpr std::size_t block = 8 + 4 + 4 + 256 + 8 + 8 + 64 + 4;
    ASSERT_EQ(m->bytes.size(), 40 + block);
    const std::uint32_t header[] = {40 + block, 6, SIMCONNECT_RECV_ID_SIMOBJECT_DATA, 333, 0, 300, 0, 1, 1, 8};
    for (std::size_t i = 0; i < std::size(header); ++i) EXPECT_EQ(m->u32(4 * i), header[i]) << "field " << i;

    EXPECT_EQ(m->at<double>(40), 51.5);
    EXPECT_EQ(m->at<std::int32_t>(48), 3);
    EXPECT_EQ(m->at<float>(52), 35.8f);
    EXPECT_EQ(m->text(56, 256), long_type);
    EXPECT_EQ(m->text(312, 8), "A320NEO-");  // fills the field, no terminating zero
    EXPECT_EQ(m->at<double>(320), 0.0);
    EXPECT_EQ(m->text(328, 64), "");
    EXPECT_EQ(m->at<std::int32_t>(392), 1);
    EXPECT_FALSE(next_message(h));  // once means once
    SimConnect_Close(h);
}

// One-time answers wait for the release while held; periodic data does not.
TEST_F(StandinTest, HeldOneTimeDataComesOnRelease) {
    HANDLE h = open_drained();
    define(h, 300, {{"PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64}});
    server.hold_once_data(true);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 41, 300, 0, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0), SIMCONNECT_S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 42, 300, 0, SIMCONNECT_PERIOD_SECOND, 0, 0, 0, 0), SIMCONNECT_S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 43, 300, 0, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0), SIMCONNECT_S_OK);
    const auto before = drain(h);
    EXPECT_GE(count_data(before, 42), 1u);
    EXPECT_EQ(count_data(before, 41) + count_data(before, 43), 0u);
    server.hold_once_data(false);
    server.release_held();
    std::vector<std::uint32_t> once;
    for (const auto& m : drain(h))
        if (!is_data_for(m, 42)) once.push_back(m.u32(12));
    EXPECT_EQ(once, (std::vector<std::uint32_t>{41, 43}));
    SimConnect_Close(h);
}

TEST_F(StandinTest, PeriodicDataKeepsComingUntilClose) {
    server.set_periodic_interval(std::chrono::milliseconds(2));
    HANDLE h = open_drained();
    define(h, 300, {{"PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64}});
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 333, 300, 0, SIMCONNECT_PERIOD_SECOND, 0, 0, 0, 0), SIMCONNECT_S_OK);
    auto messages = collect_until(h, [](const auto& got) { return count_data(got, 333) >= 4; });
    EXPECT_GE(count_data(messages, 333), 4u);
    EXPECT_EQ(count_data(messages, 333), messages.size());

    ASSERT_EQ(SimConnect_Close(h), SIMCONNECT_S_OK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.open_connections() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(server.open_connections(), 0u);
}

TEST_F(StandinTest, AiCreationIsAnsweredWithAnAssignedObjectId) {
    HANDLE h = open_drained();
    const SIMCONNECT_DATA_INITPOSITION position{47.5, -122.25, 1200.0, 2.0, 0.0, 90.0, 0, 140};
    std::vector<std::uint32_t> ids;
    const std::function<HRESULT(DWORD)> creations[] = {
        [&](DWORD r) { return SimConnect_AICreateNonATCAircraft(h, "Airliner", "N123", position, r); },
        [&](DWORD r) { return SimConnect_AICreateSimulatedObject(h, "Tug", position, r); },
        [&](DWORD r) { return SimConnect_AICreateParkedATCAircraft(h, "Airliner", "N9", "KSEA", r); },
    };
    for (DWORD request = 1; request <= std::size(creations); ++request) {
        ASSERT_EQ(creations[request - 1](request), SIMCONNECT_S_OK);
        auto assigned = next_message(h);
        ASSERT_TRUE(assigned);
        EXPECT_EQ(assigned->id(), static_cast<std::uint32_t>(SIMCONNECT_RECV_ID_ASSIGNED_OBJECT_ID));
        EXPECT_EQ(assigned->bytes.size(), sizeof(SIMCONNECT_RECV_ASSIGNED_OBJECT_ID));
        EXPECT_EQ(assigned->u32(12), request);
        EXPECT_GE(assigned->u32(16), 1000u);
        ids.push_back(assigned->u32(16));
    }
    EXPECT_EQ(server.ai_objects(), ids);

    // The aircraft stands where it was created.
    define(h, 500,
           {{"PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64},
            {"PLANE ALTITUDE", "feet", SIMCONNECT_DATATYPE_FLOAT64},
            {"PLANE HEADING DEGREES TRUE", "degrees", SIMCONNECT_DATATYPE_FLOAT64}});
    define(h, 0, {{"Initial Position", nullptr, SIMCONNECT_DATATYPE_INITPOSITION}});
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 503, 500, ids[0], SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0),
              SIMCONNECT_S_OK);
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 7, 0, ids[0], SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0), SIMCONNECT_S_OK);
    auto data = next_message(h);
    ASSERT_TRUE(data);
    EXPECT_TRUE(is_data_for(*data, 503));
    EXPECT_EQ(data->u32(16), ids[0]);
    EXPECT_EQ(data->u32(20), 500u);
    EXPECT_EQ(data->at<double>(40), 47.5);
    EXPECT_EQ(data->at<double>(48), 1200.0);
    EXPECT_EQ(data->at<double>(56), 90.0);
    auto initial = next_message(h);
    ASSERT_TRUE(initial);
    ASSERT_EQ(initial->bytes.size(), 40 + sizeof position);
    EXPECT_EQ(std::memcmp(initial->bytes.data() + 40, &position, sizeof position), 0);

    for (auto id : ids) EXPECT_EQ(SimConnect_AIRemoveObject(h, id, 1003), SIMCONNECT_S_OK);
    EXPECT_TRUE(server.ai_objects().empty());
    EXPECT_FALSE(next_message(h));
    SimConnect_Close(h);
}

TEST_F(StandinTest, UnknownObjectsAndDefinitionsRaiseExceptions) {
    HANDLE h = open_drained();
    define(h, 4, {{"PLANE LATITUDE", "degrees", SIMCONNECT_DATATYPE_FLOAT64}});
    double value = 1.0;
    const std::function<HRESULT()> calls[] = {
        [&] { return SimConnect_RequestDataOnSimObject(h, 1, 4, 4242, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0); },
        [&] { return SimConnect_RequestDataOnSimObject(h, 1, 99, 0, SIMCONNECT_PERIOD_SECOND, 0, 0, 0, 0); },
        [&] { return SimConnect_SetDataOnSimObject(h, 4, 4242, 0, 0, 8, &value); },
        [&] { return SimConnect_SetDataOnSimObject(h, 99, 0, 0, 0, 8, &value); },
        [&] { return SimConnect_AIRemoveObject(h, 4242, 1003); },
        [&] { return SimConnect_AIRemoveObject(h, 0, 1003); },
    };
    const auto connection = server.calls().back().connection;
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        ASSERT_EQ(calls[i](), SIMCONNECT_S_OK) << i;  // found out later, as the simulator does
        const auto send_id = calls_on(server, connection);
        auto m = next_message(h);
        ASSERT_TRUE(m) << i;
        EXPECT_EQ(m->id(), static_cast<std::uint32_t>(SIMCONNECT_RECV_ID_EXCEPTION)) << i;
        EXPECT_EQ(m->bytes.size(), sizeof(SIMCONNECT_RECV_EXCEPTION));
        EXPECT_EQ(m->u32(12), 3u) << i;
        EXPECT_EQ(m->u32(16), send_id) << i;
        EXPECT_EQ(m->u32(20), 0u);
        EXPECT_FALSE(next_message(h)) << i;
    }
    SimConnect_Close(h);
}

TEST_F(StandinTest, SetDataWritesTheBlockBackIntoTheObject) {
    HANDLE h = open_drained();
    define(h, 14,
           {{"TRANSPONDER CODE:1", "", SIMCONNECT_DATATYPE_INT32},
            {"TRANSPONDER STATE:1", "", SIMCONNECT_DATATYPE_INT32},
            {"TURB ENG JET THRUST:1", "pounds", SIMCONNECT_DATATYPE_FLOAT32},
            {"ATC MODEL", "", SIMCONNECT_DATATYPE_STRING32}});
    std::uint8_t block[2][44] = {};
    const std::int32_t code = 0x7700, state = 3;
    const float thrust = -2000.0f;
    std::memcpy(block[0], &code, 4);
    std::memcpy(block[0] + 4, &state, 4);
    std::memcpy(block[0] + 8, &thrust, 4);
    std::memcpy(block[0] + 12, "A388", 4);
    const auto object = server.add_ai_object({{"PLANE LATITUDE", 10.0}});

    ASSERT_EQ(SimConnect_SetDataOnSimObject(h, 14, object, 0, 0, sizeof block[0], block), SIMCONNECT_S_OK);
    ASSERT_EQ(SimConnect_SetDataOnSimObject(h, 14, object, 0, 2, sizeof block[0], block), SIMCONNECT_S_OK);
    ASSERT_EQ(SimConnect_SetDataOnSimObject(h, 14, object, 0, 0, 8, block), SIMCONNECT_S_OK);  // too short
    ASSERT_EQ(SimConnect_RequestDataOnSimObject(h, 9, 14, object, SIMCONNECT_PERIOD_ONCE, 0, 0, 0, 0), SIMCONNECT_S_OK);

    // unit size times the array count, at least one unit
    const auto sets = server.calls("SimConnect_SetDataOnSimObject");
    ASSERT_EQ(sets.size(), 3u);
    const std::size_t sent[] = {44, 88, 8};
    for (std::size_t i = 0; i < sets.size(); ++i)
        EXPECT_EQ(std::get<protocol::Bytes>(sets[i].args[5]).size(), sent[i]) << i;

    auto mismatch = next_message(h);
    ASSERT_TRUE(mismatch);
    EXPECT_EQ(mismatch->id(), static_cast<std::uint32_t>(SIMCONNECT_RECV_ID_EXCEPTION));
    EXPECT_EQ(mismatch->u32(12), 2u);
    auto data = next_message(h);
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bytes.size(), 40u + 44u);
    EXPECT_EQ(std::memcmp(data->bytes.data() + 40, block[0], 44), 0);
    SimConnect_Close(h);
}

TEST_F(StandinTest, FacilityRequestForAnUnknownAirportGetsOnlyTheEndMessage) {
    if (sim_standin::facility_end_message(5).empty()) GTEST_SKIP() << "facility messages not built yet";
    HANDLE h = open_drained();
    ASSERT_EQ(SimConnect_AddToFacilityDefinition(h, 444, "OPEN AIRPORT"), SIMCONNECT_S_OK);
    ASSERT_EQ(SimConnect_AddToFacilityDefinition(h, 444, "CLOSE AIRPORT"), SIMCONNECT_S_OK);
    ASSERT_EQ(SimConnect_RequestFacilityData(h, 444, 5, "ZZZZ", ""), SIMCONNECT_S_OK);
    auto messages = drain(h);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id(), static_cast<std::uint32_t>(SIMCONNECT_RECV_ID_FACILITY_DATA_END));
    EXPECT_EQ(messages[0].u32(12), 5u);
    SimConnect_Close(h);
}

}  // namespace
}  // namespace standin_test
