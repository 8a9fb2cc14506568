// AI aircraft requests: slots, request ids, the broadcast of the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "ai_requests.hpp"
#include "collector_fixture.hpp"
#include "tlvn_link/sim_types/ai_craft_data.hpp"

namespace tlvn_link::sim_collector::test {
namespace {

class AiRequests : public CollectorTest {
protected:
    // Request id and object id of every AI data request so far.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ai_requests() {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const auto& call : server_.calls("SimConnect_RequestDataOnSimObject"))
            if (std::get<std::uint32_t>(call.args.at(1)) == sim_types::AI_AIRCRAFT_DEFINITION_ID)
                out.emplace_back(std::get<std::uint32_t>(call.args.at(0)), std::get<std::uint32_t>(call.args.at(2)));
        return out;
    }
    std::vector<state::AiRequestSlot> slots() { return *state::AI_REQUEST_SLOTS()->lock(); }
    static std::vector<state::AiRequestSlot> all_free() {
        return std::vector<state::AiRequestSlot>(AI_REQUEST_SLOT_COUNT);
    }
    // The broadcast as typed: the stand-in's aircraft has only its latitude
    // set, so every other field is a whole 0 that keeps its ".0".
    static std::string expected_message(std::uint32_t object_id, std::string_view latitude) {
        return R"({"response":"AiCraftData","object_id":)" + std::to_string(object_id) + R"(,"payload":{"latitude":)" +
               std::string(latitude) +
               R"(,"longitude":0.0,"heading":0.0,"altitude":0.0,"pitch":0.0,"design_wing_span":0.0,)"
               R"("static_cg_to_ground":0.0,"static_pitch":0.0}})";
    }
};

TEST_F(AiRequests, OneIdTakesSlotZeroAndItsAnswerGoesToEveryClient) {
    TestClient first, second;
    add_client("a", first);
    add_client("b", second);
    {
        auto clients = client_map_->lock_blocking();
        (*clients)["c"] = ws::Client{"c", std::nullopt};  // not connected yet: no sender
    }
    const auto object = server_.add_ai_object({{"PLANE LATITUDE", 10.5}});
    start_connected();
    request_ai({object});
    std::deque<std::string> a, b;
    ASSERT_TRUE(wait_for([&] {
        (void)first.queue->take_all(a);
        (void)second.queue->take_all(b);
        return !a.empty() && !b.empty();
    }));
    EXPECT_EQ(a, std::deque<std::string>{expected_message(object, "10.5")});
    EXPECT_EQ(b, a);
    EXPECT_EQ(ai_requests(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{500, object}}));
    EXPECT_EQ(slots(), all_free());
    EXPECT_FALSE(state::AI_REQUEST_IS_PENDING.test());
    EXPECT_TRUE(state::AI_OBJECT_REQUESTS()->lock()->empty());
}

TEST_F(AiRequests, TwoIdsInOnePassTakeTwoSlotsInQueueOrder) {
    // Unknown to the simulator, so the slots stay reserved.
    start_connected();
    request_ai({1234, 77});
    ASSERT_TRUE(wait_for([&] { return ai_requests().size() == 2; }));
    EXPECT_EQ(ai_requests(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{500, 1234}, {501, 77}}));
    const auto now = slots();
    EXPECT_EQ(now[0], state::AiRequestSlot(1234));
    EXPECT_EQ(now[1], state::AiRequestSlot(77));
}

// Object 0 (the user's aircraft, and what an unreadable argument asks for)
// holds its slot like any other id, so the next id takes the next slot.
TEST_F(AiRequests, IdZeroHoldsItsSlotLikeAnyOther) {
    start_connected();
    // The stand-in answers object 0 with the user's aircraft; not this time.
    server_.fail_call("SimConnect_RequestDataOnSimObject", 1, 0);
    request_ai({0, 1234});
    ASSERT_TRUE(wait_for([&] { return ai_requests().size() == 2; }));
    EXPECT_EQ(ai_requests(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{500, 0}, {501, 1234}}));
    EXPECT_EQ(slots()[0], state::AiRequestSlot(0));
}

TEST_F(AiRequests, WithEverySlotTakenTheNextIdIsRefused) {
    start_connected();
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 1; i <= AI_REQUEST_SLOT_COUNT + 1; ++i) ids.push_back(100000 + i);
    {
        auto requests = state::AI_OBJECT_REQUESTS()->lock();
        requests->assign(ids.begin(), ids.end());
        state::AI_REQUEST_IS_PENDING.set();
    }
    ASSERT_TRUE(wait_for([] { return !state::AI_REQUEST_IS_PENDING.test(); }));
    const auto issued = ai_requests();
    ASSERT_EQ(issued.size(), AI_REQUEST_SLOT_COUNT);
    EXPECT_EQ(issued.back(), (std::pair<std::uint32_t, std::uint32_t>{749, 100250}));
    EXPECT_EQ(count(log_text(), "AI_REQUEST_IS_PENDING, unable to find_empty_location for 100251"), 1u);
}

// Requests for objects the simulator does not know are answered with an
// exception that names no request; their slots come back once the bound has
// passed, so a known object is still served after them.
TEST_F(AiRequests, UnansweredRequestsGiveTheirSlotsBackAfterTheBound) {
    TestClient client;
    add_client("a", client);
    const auto known = server_.add_ai_object({{"PLANE LATITUDE", 47.25}});
    start_connected();
    {
        auto requests = state::AI_OBJECT_REQUESTS()->lock();
        for (std::uint32_t i = 1; i <= 300; ++i) requests->push_back(900000 + i);
        state::AI_REQUEST_IS_PENDING.set();
    }
    ASSERT_TRUE(wait_for([] { return !state::AI_REQUEST_IS_PENDING.test(); }));
    ASSERT_EQ(ai_requests().size(), AI_REQUEST_SLOT_COUNT);
    EXPECT_EQ(count(log_text(), "unable to find_empty_location for 9"), 50u);

    advance_clock(std::chrono::seconds(5) - std::chrono::nanoseconds(1));
    request_ai({known});
    ASSERT_TRUE(wait_for([] { return !state::AI_REQUEST_IS_PENDING.test(); }));
    EXPECT_EQ(ai_requests().size(), AI_REQUEST_SLOT_COUNT) << "a slot came back before the bound";
    EXPECT_EQ(count(log_text(), "unable to find_empty_location for " + std::to_string(known)), 1u);

    advance_clock(std::chrono::nanoseconds(1));
    request_ai({known});
    std::deque<std::string> received;
    ASSERT_TRUE(wait_for([&] {
        (void)client.queue->take_all(received);
        return !received.empty();
    }));
    EXPECT_EQ(received, std::deque<std::string>{expected_message(known, "47.25")});
    EXPECT_EQ(ai_requests().back(), (std::pair<std::uint32_t, std::uint32_t>{500, known}));
    // One record for the whole pass.
    const std::string log = log_text();
    EXPECT_EQ(count(log, "AI request slots freed"), 1u) << log;
    EXPECT_EQ(count(log, "250 AI request slots freed: their requests got no answer within 5 s\r\n"), 1u) << log;
    const auto now = slots();
    EXPECT_EQ(std::count(now.begin(), now.end(), std::nullopt), static_cast<long>(AI_REQUEST_SLOT_COUNT));
}

TEST_F(AiRequests, AnAnswerWithoutASlotIsDroppedWithARecord) {
    TestClient client;
    add_client("a", client);
    start_connected();
    // Past the last slot, and below the first.
    server_.queue_message(object_data(500 + 300, 500, Bytes(64, 0)));
    server_.queue_message(object_data(499, 500, Bytes(64, 0)));
    ASSERT_TRUE(wait_for([&] { return count(log_text(), "has no request slot") == 2; }));
    EXPECT_EQ(count(log_text(), "AI aircraft data for request id 800 has no request slot; dropped"), 1u);
    EXPECT_EQ(count(log_text(), "AI aircraft data for request id 499 has no request slot; dropped"), 1u);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(finished_.load());
    EXPECT_TRUE(client.received().empty());
}

// Neither request is answered by the stand-in; both answers are queued by
// hand, the late one for the first object after its slot went to the second.
TEST_F(AiRequests, ALateAnswerForAFreedAndTakenSlotIsNotBroadcast) {
    TestClient client;
    add_client("a", client);
    start_connected();
    server_.fail_call("SimConnect_RequestDataOnSimObject", 1, 0);
    server_.fail_call("SimConnect_RequestDataOnSimObject", 2, 0);
    request_ai({1234});
    ASSERT_TRUE(wait_for([&] { return ai_requests().size() == 1; }));
    advance_clock(std::chrono::seconds(5));
    request_ai({5678});
    ASSERT_TRUE(wait_for([&] { return ai_requests().size() == 2; }));
    ASSERT_EQ(ai_requests().back(), (std::pair<std::uint32_t, std::uint32_t>{500, 5678}));

    const auto answer = [](double latitude) {
        return Block{}.f64(latitude).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).bytes;
    };
    server_.queue_message(object_data(500, 500, answer(1.5), 1234));
    server_.queue_message(object_data(500, 500, answer(2.5), 5678));
    std::deque<std::string> received;
    ASSERT_TRUE(wait_for([&] {
        (void)client.queue->take_all(received);
        return !received.empty();
    }));
    ASSERT_TRUE(settle());
    (void)client.queue->take_all(received);
    EXPECT_EQ(received, std::deque<std::string>{expected_message(5678, "2.5")});
    EXPECT_EQ(count(log_text(),
                    "AI aircraft data for object 1234 on request id 500 came after its slot was freed; dropped\r\n"),
              1u)
        << log_text();
    EXPECT_EQ(slots(), all_free());
}

// Each object asked for twice, the second time once the first request's slot
// had expired, and both answers late: the first answer serves the request
// that holds the slot again, the second finds its slot free and is dropped.
// Object 0 is served no differently from any other.
TEST_F(AiRequests, AskedTwiceWithLateAnswersEachObjectIsBroadcastOnce) {
    TestClient client;
    add_client("a", client);
    for (const std::uint32_t object : {1234u, 0u}) {
        SCOPED_TRACE(object);
        stop();
        tlvn_link::state::testing::reset();
        server_.clear_calls();
        start_connected();
        // Neither request is answered by the stand-in; the answers are queued by hand.
        server_.fail_call("SimConnect_RequestDataOnSimObject", 1, 0);
        server_.fail_call("SimConnect_RequestDataOnSimObject", 2, 0);
        request_ai({object});
        ASSERT_TRUE(wait_for([&] { return ai_requests().size() == 1; }));
        advance_clock(std::chrono::milliseconds(5500));
        request_ai({object});
        ASSERT_TRUE(wait_for([&] { return ai_requests().size() == 2; }));
        EXPECT_EQ(ai_requests(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{500, object}, {500, object}}));

        const auto answer = Block{}.f64(3.5).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).f64(0).bytes;
        const std::string late = "AI aircraft data for object " + std::to_string(object) +
                                 " on request id 500 came after its slot was freed; dropped\r\n";
        const auto before = count(log_text(), late);
        server_.queue_message(object_data(500, 500, answer, object));
        server_.queue_message(object_data(500, 500, answer, object));
        ASSERT_TRUE(wait_for([&] { return count(log_text(), late) == before + 1; })) << log_text();
        ASSERT_TRUE(settle());
        EXPECT_EQ(client.received(), std::deque<std::string>{expected_message(object, "3.5")});
        EXPECT_EQ(slots(), all_free());
    }
}

TEST_F(AiRequests, AnAnswerWithNoClientStillFreesTheSlot) {
    const auto object = server_.add_ai_object({});
    start_connected();
    request_ai({object});
    ASSERT_TRUE(wait_for([&] { return ai_requests().size() == 1; }));
    ASSERT_TRUE(wait_for([&] { return !slots()[0]; }));
}

TEST_F(AiRequests, AnAnswerThatDoesNotReadEndsTheLoop) {
    start_connected();
    server_.queue_message(object_data(500, 500, Bytes(10, 0)));
    ASSERT_TRUE(wait_for([this] { return finished_.load(); }));
    // The binding names the answer by its slot: 0 for request id 500.
    EXPECT_EQ(count(log_text(),
                    "Notification(Object) unable to try into AiCraftData: AiCraftObject { request_id: 0, type_name: "
                    "\"AiCraftData\", data_addr: 0x"),
              1u)
        << log_text();
}

}  // namespace
}  // namespace tlvn_link::sim_collector::test
