// The collector loop on its own thread against a simulator stand-in in the
// test process, with the hand-off state reset, the log in a temporary folder,
// the airport writers replaced by capture and clients with real queues.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sim_standin/server.hpp>

#include "sim_collector_loop.hpp"
#include "sim_standin/wire_writer.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"
#include "tlvn_test/hand_off_values.hpp"
#include "tlvn_test/standin.hpp"
#include "harness/temp_folder.hpp"

namespace tlvn_link::sim_collector::test {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

using Block = sim_standin::wire::BlockBuilder;

// Header (dwSize, dwVersion 6, dwID), then the fields, then data.
inline Bytes message(std::uint32_t id, std::initializer_list<std::uint32_t> fields, const Bytes& data = {}) {
    Bytes out = sim_standin::wire::begin_record(id, 4 * fields.size() + data.size());
    for (auto field : fields) sim_standin::wire::put_u32(out, field);
    out.insert(out.end(), data.begin(), data.end());
    return sim_standin::wire::end_record(std::move(out));
}

// Facility types of the wire.
enum FacilityType : std::uint32_t {
    Airport = 0,
    Runway = 1,
    Start = 2,
    Frequency = 3,
    Approach = 5,
    ApproachTransition = 6,
    ApproachLeg = 7,
    FinalApproachLeg = 8,
    MissedApproachLeg = 9,
    Departure = 10,
    Arrival = 11,
    RunwayTransition = 12,
    EnrouteTransition = 13,
    Pavement = 23,
};

inline Bytes facility_data(std::uint32_t type, const Bytes& data, std::uint32_t request_id = 1) {
    return message(28, {request_id, 2, 0, type, 0, 0, 1}, data);
}
inline Bytes facility_end(std::uint32_t request_id = 1) { return message(29, {request_id}); }
inline Bytes object_data(std::uint32_t request_id, std::uint32_t define_id, const Bytes& data,
                         std::uint32_t object_id = 1) {
    return message(8, {request_id, object_id, define_id, 0, 1, 1, 1}, data);
}
inline Bytes exception_message(std::uint32_t code) { return message(1, {code, 0, 0}); }

// Blocks of the facility records, as the definitions lay them out.
inline Bytes airport_block(std::string_view icao, std::string_view region, std::string_view name = "Field") {
    return Block{}
        .f64(1)
        .f64(2)
        .f64(3)
        .i32(1)
        .i32(0)
        .i32(0)
        .i32(0)
        .text(name, 64)
        .text(icao, 8)
        .text(region, 8)
        .f32(0.5f)
        .bytes;
}
inline Bytes runway_block(std::int32_t number) {
    return Block{}
        .f64(1)
        .f64(2)
        .f64(3)
        .f32(90)
        .f32(1000)
        .f32(30)
        .f32(1500)
        .i32(1)
        .i32(number)
        .i32(0)
        .i32(number + 18)
        .i32(0)
        .text("", 8)
        .bytes;
}
inline Bytes pavement_block(float length, float width, std::int32_t enable) {
    return Block{}.f32(length).f32(width).i32(enable).bytes;
}
inline Bytes procedure_block(std::string_view name) { return Block{}.text(name, 8).i32(1).i32(1).i32(2).bytes; }
inline Bytes approach_block(std::int32_t runway) {
    return Block{}.i32(1).u32(0).i32(runway).i32(0).i32(1).i32(1).i32(1).bytes;
}
inline Bytes approach_transition_block(std::string_view name) { return Block{}.text(name, 8).i32(1).u32(1).bytes; }
inline Bytes runway_transition_block(std::int32_t runway) { return Block{}.i32(runway).i32(0).u32(1).bytes; }
inline Bytes enroute_transition_block(std::string_view name) { return Block{}.text(name, 8).u32(1).bytes; }
inline Bytes leg_block(std::string_view fix) {
    return Block{}
        .i32(1)
        .text(fix, 8)
        .text("ZZ", 8)
        .i32(1)
        .i32(0)
        .f32(0)
        .f32(0)
        .f32(0)
        .f64(1)
        .f64(2)
        .i32(0)
        .i32(0)
        .i32(0)
        .i32(0)
        .bytes;
}

// What a whole load of a bundled fixture airport collects: the fixture as
// written, less the approach legs without a fix, which are not kept, and
// with a missing region taken from the four-letter code.
inline std::optional<sim_types::JSONCollector> fixture_airport(const std::string& icao) {
    std::ifstream in(std::string(TLVN_AIRPORTS_DIR) + "/" + icao + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto expected = json::read<sim_types::JSONCollector>(text.str());
    EXPECT_TRUE(expected) << expected.error().description;
    if (!expected) return std::nullopt;
    if (expected->airport && !expected->airport->region && icao.size() == 4)
        expected->airport->region = icao.substr(0, 2);
    const auto drop_fixless = [](std::vector<sim_types::ApproachLegData>& legs) {
        std::erase_if(legs, [](const auto& leg) { return leg.fix_icao.empty(); });
    };
    for (auto& approach : expected->approaches)
        for (auto& transition : approach.approach_transitions) drop_fixless(transition.legs);
    const auto drop_in = [&](sim_types::ProcedureFields& procedure) {
        drop_fixless(procedure.approach_legs);
        for (auto& transition : procedure.runway_transitions) drop_fixless(transition.legs);
        for (auto& transition : procedure.enroute_transitions) drop_fixless(transition.legs);
    };
    for (auto& sid : expected->sids) drop_in(sid);
    for (auto& star : expected->stars) drop_in(star);
    return std::move(expected).value();
}

// A traffic load holds what the fixture lists for its blocks, once each.
inline void expect_whole_traffic(const sim_types::JSONCollectorAI& got, const std::string& icao) {
    const auto fixture = fixture_airport(icao);
    ASSERT_TRUE(fixture && fixture->airport && got.airport);
    EXPECT_EQ(got.airport->icao, icao);
    EXPECT_EQ(got.runways.size(), fixture->runways.size());
    EXPECT_EQ(got.approaches.size(), fixture->approaches.size());
    EXPECT_EQ(got.sids.size(), fixture->sids.size());
    EXPECT_EQ(got.stars.size(), fixture->stars.size());
    EXPECT_EQ(got.frequencies.size(), fixture->frequencies.size());
    EXPECT_EQ(got.starts.size(), fixture->starts.size());
}

// One connected client whose queue the test reads.
struct TestClient {
    std::shared_ptr<ws::OutgoingQueue> queue = ws::OutgoingQueue::create();
    std::deque<std::string> received() {
        std::deque<std::string> out;
        (void)queue->take_all(out);
        return out;
    }
};

class CollectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        tlvn_link::state::testing::reset();
        server_.set_periodic_interval(std::chrono::hours(1));
        tlvn_test::start_standin(server_);
        logging::testing::reset();
        auto result = logging::set_up(folder_ / "talverin.log");
        ASSERT_TRUE(result.has_value()) << result.error();
    }
    void TearDown() override {
        stop();
        logging::testing::reset();
    }

    // Starts the loop; it stops at its next idle pass after stop().
    void start() {
        CollectorHooks hooks;
        hooks.idle = [this] {
            idle_passes_.fetch_add(1);
            std::function<void()> action;
            {
                std::lock_guard lock(mutex_);
                action = std::exchange(on_idle_, nullptr);
            }
            if (action) action();
            std::this_thread::sleep_for(1ms);
            return !stopping_.load();
        };
        hooks.writers.airport = [this](const sim_types::JSONCollector& c) {
            std::lock_guard lock(mutex_);
            airports_.push_back(c);
            return true;
        };
        hooks.writers.traffic = [this](const sim_types::JSONCollectorAI& c) {
            std::lock_guard lock(mutex_);
            traffic_.push_back(c);
            return true;
        };
        // The AI request ages move only when a test moves this clock.
        hooks.clock = [this] {
            return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(clock_ticks_.load()));
        };
        finished_.store(false);
        loop_ = std::thread([this, hooks = std::move(hooks)] {
            run_sim_collector(request_id_, client_map_, hooks);
            finished_.store(true);
        });
    }
    // Starts the loop and waits for the simulator's open message and the
    // user aircraft's request; AI requests handed over before the start may
    // follow it at once, so the count can pass 1 before a poll sees it.
    void start_connected() {
        start();
        ASSERT_TRUE(wait_for([] { return state::SIM_CONNECTED.test(); }));
        ASSERT_TRUE(wait_for([this] { return !server_.calls("SimConnect_RequestDataOnSimObject").empty(); }));
    }
    void stop() {
        stopping_.store(true);
        if (loop_.joinable()) loop_.join();
        stopping_.store(false);
    }

    // Polls; the deadline only bounds a broken run.
    static bool wait_for(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    // Waits until the loop has been idle twice more: what was queued before
    // has been taken.
    bool settle() {
        const auto target = idle_passes_.load() + 2;
        return wait_for([&] { return idle_passes_.load() >= target || finished_.load(); });
    }
    void advance_clock(std::chrono::steady_clock::duration by) { clock_ticks_.fetch_add(by.count()); }

    // Runs action on the loop thread at its next idle pass.
    void at_idle(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        on_idle_ = std::move(action);
    }

    std::string log_text() const {
        std::ifstream in(folder_ / "talverin.log", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }

    void load_airport(const std::string& icao) {
        *state::REQUESTED_AIRPORT_ICAO()->lock() = icao;
        state::FACILITY_REQUEST_IS_TRAFFIC.clear();
        state::FULL_REQUEST_PENDING.set();
        state::FACILITY_REQUEST_PENDING.set();
    }
    void load_traffic(const std::string& icao) {
        state::TRAFFIC_AIRPORT_QUEUE()->lock()->push_back(icao);
        state::FACILITY_REQUEST_IS_TRAFFIC.set();
        state::FACILITY_REQUEST_PENDING.set();
    }
    // A load in flight whose answer the stand-in swallows, so that the test
    // queues its records and its end itself; returns its request id.
    std::uint32_t load_unanswered(const std::string& icao, bool traffic) {
        const auto requests = [this] { return server_.calls("SimConnect_RequestFacilityData"); };
        const auto before = requests().size();
        server_.fail_call("SimConnect_RequestFacilityData", 1, 0);
        traffic ? load_traffic(icao) : load_airport(icao);
        EXPECT_TRUE(wait_for([&] { return requests().size() == before + 1; }));
        return std::get<std::uint32_t>(requests().back().args.at(1));
    }
    std::uint32_t load_airport_unanswered(const std::string& icao) { return load_unanswered(icao, false); }
    void request_ai(std::initializer_list<std::uint32_t> ids) {
        auto requests = state::AI_OBJECT_REQUESTS()->lock();
        requests->insert(requests->end(), ids);
        state::AI_REQUEST_IS_PENDING.set();
    }

    std::vector<sim_types::JSONCollector> airports() {
        std::lock_guard lock(mutex_);
        return airports_;
    }
    std::vector<sim_types::JSONCollectorAI> traffic() {
        std::lock_guard lock(mutex_);
        return traffic_;
    }
    void forget_loads() {
        std::lock_guard lock(mutex_);
        airports_.clear();
        traffic_.clear();
    }
    void add_client(const std::string& id, TestClient& client) {
        auto clients = client_map_->lock_blocking();
        (*clients)[id] = ws::Client{id, client.queue->make_sender()};
    }

    sim_standin::Server server_{sim_standin::ServerOptions{0, "127.0.0.1", std::filesystem::path(TLVN_AIRPORTS_DIR)}};
    std::shared_ptr<ws::ClientMap> client_map_ = ws::ClientMap::create();
    std::uint32_t request_id_ = 1;
    std::atomic<bool> finished_{false};
    std::atomic<unsigned> idle_passes_{0};
    std::atomic<std::chrono::steady_clock::rep> clock_ticks_{0};

private:
    tlvn_harness::TempFolder folder_{"sim_collector_"};
    std::thread loop_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::function<void()> on_idle_;
    std::vector<sim_types::JSONCollector> airports_;
    std::vector<sim_types::JSONCollectorAI> traffic_;
};

}  // namespace tlvn_link::sim_collector::test
