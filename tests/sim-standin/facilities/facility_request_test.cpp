// A facility request through the public SimConnect functions, served by a
// stand-in in this process.
#include <gtest/gtest.h>

#include "standin_fixture.hpp"
#include "fixture_outline.hpp"
#include "test_support.hpp"

namespace facility_test {
namespace {

constexpr SIMCONNECT_DATA_DEFINITION_ID kFullDefinition = 444;

class FacilityRequest : public standin_test::StandinTest {
protected:
    void SetUp() override {
        StandinTest::SetUp();
        server.airports().add(fixture("ZZTS"));
        ASSERT_EQ(SimConnect_Open(&handle_, "facility test", nullptr, 0, nullptr, 0), SIMCONNECT_S_OK);
        ASSERT_EQ(receive_until(SIMCONNECT_RECV_ID_OPEN).back().size(), sizeof(SIMCONNECT_RECV_OPEN));
        for (const auto& text : tlvn_test::facility_definition_texts(true))
            ASSERT_EQ(SimConnect_AddToFacilityDefinition(handle_, kFullDefinition, text.c_str()), SIMCONNECT_S_OK)
                << text;
    }
    void TearDown() override {
        if (handle_) SimConnect_Close(handle_);
    }

    // Messages up to and including the first of the given id.
    std::vector<Bytes> receive_until(std::uint32_t id) {
        const auto messages = standin_test::collect_until(
            handle_, [&](const std::vector<standin_test::Message>& m) { return !m.empty() && m.back().id() == id; });
        if (messages.empty() || messages.back().id() != id) ADD_FAILURE() << "no message " << id;
        std::vector<Bytes> out;
        for (const auto& m : messages) out.push_back(m.bytes);
        return out;
    }

    HANDLE handle_ = nullptr;
};

TEST_F(FacilityRequest, KnownAirportAnswersEveryBlockThenTheEnd) {
    ASSERT_EQ(SimConnect_RequestFacilityData(handle_, kFullDefinition, 9, "ZZTS", ""), SIMCONNECT_S_OK);
    auto messages = receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), (Block{}.u32(16).u32(6).u32(29).u32(9).bytes));
    messages.pop_back();

    std::vector<std::uint32_t> types;
    for (const auto& m : messages) {
        ASSERT_EQ(word(m, Id), 28u);
        EXPECT_EQ(word(m, UserRequest), 9u);
        types.push_back(word(m, Type));
    }
    EXPECT_EQ(types, outline_types(true));

    const Bytes runway = second_runway_block();
    ASSERT_GT(messages.size(), 8u);
    EXPECT_EQ(word(messages[8], Type), 1u);
    EXPECT_EQ(data_of(messages[8]), runway);
    EXPECT_EQ(word(messages[8], ItemIndex), 1u);
}

TEST_F(FacilityRequest, UnknownAirportAnswersOnlyTheEnd) {
    ASSERT_EQ(SimConnect_RequestFacilityData(handle_, kFullDefinition, 10, "ZZXX", ""), SIMCONNECT_S_OK);
    EXPECT_EQ(receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END),
              std::vector<Bytes>{Block{}.u32(16).u32(6).u32(29).u32(10).bytes});
}

// The withheld answer keeps its records; only its end is missing, and the
// requests around it end as usual.
TEST_F(FacilityRequest, AWithheldEndLeavesOutOnlyThatRequestsEnd) {
    server.withhold_facility_end(2);
    for (const std::uint32_t request_id : {21u, 22u, 23u})
        ASSERT_EQ(SimConnect_RequestFacilityData(handle_, kFullDefinition, request_id, "ZZTS", ""), SIMCONNECT_S_OK);
    const auto messages = receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END);
    const auto rest = receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END);
    EXPECT_EQ(messages.back(), (Block{}.u32(16).u32(6).u32(29).u32(21).bytes));
    EXPECT_EQ(rest.back(), (Block{}.u32(16).u32(6).u32(29).u32(23).bytes));
    // The second request's records, then the third's, with no end between.
    const std::size_t records = outline_types(true).size();
    ASSERT_EQ(rest.size(), 2 * records + 1);
    for (std::size_t i = 0; i < 2 * records; ++i) {
        ASSERT_EQ(word(rest[i], Id), 28u) << i;
        EXPECT_EQ(word(rest[i], UserRequest), i < records ? 22u : 23u) << i;
    }
}

// Held ends go out on release, in the order held; a delayed end on its own
// once its time has come. The records of every request go out at once.
TEST_F(FacilityRequest, HeldEndsComeOnReleaseOrAfterTheirDelay) {
    server.hold_facility_end(1);
    server.hold_facility_end(2);
    server.hold_facility_end(3, std::chrono::milliseconds(50));
    for (const std::uint32_t request_id : {31u, 32u, 33u, 34u})
        ASSERT_EQ(SimConnect_RequestFacilityData(handle_, kFullDefinition, request_id, "ZZTS", ""), SIMCONNECT_S_OK);
    const auto end_of = [](std::uint32_t request_id) { return Block{}.u32(16).u32(6).u32(29).u32(request_id).bytes; };
    const auto first = receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END);
    EXPECT_EQ(first.size(), 4 * outline_types(true).size() + 1);
    EXPECT_EQ(first.back(), end_of(34));
    EXPECT_EQ(receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END), std::vector<Bytes>{end_of(33)});
    server.release_held();
    EXPECT_EQ(receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END), std::vector<Bytes>{end_of(31)});
    EXPECT_EQ(receive_until(SIMCONNECT_RECV_ID_FACILITY_DATA_END), std::vector<Bytes>{end_of(32)});
}

}  // namespace
}  // namespace facility_test
