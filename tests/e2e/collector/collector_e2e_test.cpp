// The collector seen from a client of the real program: user aircraft data,
// airport loads and their files, read-back, AI requests under load, and the
// simulator's quit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sim_standin/server.hpp>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/test_builds.hpp"
#include "support/ws_client.hpp"
#include "tlvn_link/sim_collector/time_bounds.hpp"

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

namespace fs = std::filesystem;

class Collector : public testing::Test {
protected:
    void SetUp() override {
        server_.set_periodic_interval(100ms);
        server_.start();
        // The editor's folders exist where export mode writes; the program
        // does not create them.
        for (const char* folder :
             {"DebugAirports", "GeneratedAirports", "DebugTrafficAirports", "GeneratedTrafficAirports"})
            fs::create_directories(root_.editor_folder() / folder);
    }

    // Starts the program (with an export word when given) and connects one client.
    void start(std::vector<std::string> arguments = {}, const fs::path& binary = tlvn_harness::tlvn_link_binary()) {
        auto options = tlvn_harness::LaunchOptions::in(root_);
        options.binary = binary;
        options.simconnect_standin = server_.address();
        options.arguments = std::move(arguments);
        port_ = tlvn_harness::start_serving(program_, std::move(options),
                                            [&](std::uint16_t port) { root_.write_config(port); });
        ASSERT_NE(port_, 0) << program_->describe();
        ASSERT_TRUE(tlvn_harness::connect_registered(client_, port_)) << program_->describe();
    }

    // Sends and returns the reply.
    std::string ask(WsClient& client, const std::string& text) {
        EXPECT_TRUE(client.send_text(text));
        return client.receive_text().value_or("<nothing>");
    }
    // Polls "GetFacilitiesData" until a load is reported.
    bool wait_for_facilities(WsClient& client) {
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto reply = ask(client, "GetFacilitiesData");
            if (reply == "FacilitiesDataReady") return true;
            if (reply != "NO_FACILITY_DATA_READY") {
                ADD_FAILURE() << reply << "\n" << program_->describe() << tlvn_harness::read_file(root_.log_path());
                return false;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    template <class Condition>
    static bool wait_until(Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }

    // Taxi point ids are fresh random ids on every run.
    static std::string without_ids(const std::string& document) {
        static const std::regex id(R"("[0-9a-f]{32}")");
        return std::regex_replace(document, id, "\"id\"");
    }

    fs::path airport_file(const std::string& stem) const { return root_.user_folder() / "GeneratedAirports" / stem; }

    sim_standin::Server server_{sim_standin::ServerOptions{0, "127.0.0.1", fs::path(TLVN_AIRPORTS_DIR)}};
    tlvn_harness::TempRoot root_;
    std::uint16_t port_ = 0;
    std::optional<tlvn_harness::TlvnLink> program_;
    WsClient client_;
};

TEST_F(Collector, GetDataAnswersTheLatestUserAircraft) {
    server_.set_user_value("PLANE LATITUDE", 12.5);
    start();
    std::string reply;
    ASSERT_TRUE(wait_until([&] { return (reply = ask(client_, "GetData")) != "No Data"; }));
    const std::string head = R"({"response":"OwnselfData","payload":)";
    ASSERT_EQ(reply.substr(0, head.size()), head) << reply;
    const auto payload = nlohmann::json::parse(reply.substr(head.size(), reply.size() - head.size() - 1));
    EXPECT_EQ(payload.at("latitude"), 12.5);
}

TEST_F(Collector, AnAirportLoadWritesItsFileAndIsReportedOnce) {
    start();
    EXPECT_EQ(ask(client_, "GetFacilitiesData"), "NO_FACILITY_DATA_READY");
    ASSERT_TRUE(client_.send_text("LoadFacilitiesData:ZZTS"));
    ASSERT_TRUE(wait_for_facilities(client_));
    EXPECT_EQ(ask(client_, "GetFacilitiesData"), "NO_FACILITY_DATA_READY");
    const auto document = nlohmann::json::parse(tlvn_harness::read_file(airport_file("ZZTS.json")));
    EXPECT_EQ(document.at("icaoId"), "ZZTS");
    EXPECT_FALSE(document.at("runways").empty());
    // The full definition went out once, every text for 444.
    const auto adds = server_.calls("SimConnect_AddToFacilityDefinition");
    EXPECT_EQ(adds.size(), 287u);
}

TEST_F(Collector, ExportModeDumpsTheAirportAndReadsItBack) {
    start({"host", "airport"});
    ASSERT_TRUE(client_.send_text("LoadFacilitiesData:ZZTS"));
    ASSERT_TRUE(wait_for_facilities(client_));
    const auto file = airport_file("ZZTS.json");
    const std::string written = tlvn_harness::read_file(file);
    ASSERT_FALSE(written.empty());
    ASSERT_TRUE(fs::exists(root_.editor_folder() / "DebugAirports" / "ZZTS_raw.json"));
    fs::remove(file);

    EXPECT_EQ(ask(client_, "FacilitiesJson:ZZTS"), "JsonFacilityReady");
    EXPECT_EQ(without_ids(tlvn_harness::read_file(file)), without_ids(written));
    // Read-back touches no load state.
    EXPECT_EQ(ask(client_, "GetFacilitiesData"), "NO_FACILITY_DATA_READY");
}

TEST_F(Collector, TrafficExportModeDumpsTheTrafficAirportAndReadsItBack) {
    start({"host", "traffic"});
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZTS"));
    ASSERT_TRUE(wait_for_facilities(client_));
    const auto file = airport_file("ZZTS.traffic.json");
    const std::string written = tlvn_harness::read_file(file);
    ASSERT_FALSE(written.empty());
    ASSERT_TRUE(fs::exists(root_.editor_folder() / "DebugTrafficAirports" / "ZZTS.traffic_raw.json"));
    fs::remove(file);

    EXPECT_EQ(ask(client_, "TrafficFacilitiesJson:ZZTS"), "JsonFacilityReady");
    EXPECT_EQ(without_ids(tlvn_harness::read_file(file)), without_ids(written));
}

TEST_F(Collector, TrafficLoadsServeTheNewestFirstWithTheTrafficDefinition) {
    start();
    const auto requests = [&] { return server_.calls("SimConnect_RequestFacilityData"); };
    // Hold the queue: the first traffic load stays in flight while the
    // stand-in swallows its request, so A and B are both queued behind it.
    server_.fail_call("SimConnect_RequestFacilityData", 1, 0);
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZXX"));
    ASSERT_TRUE(wait_until([&] { return requests().size() == 1; }));
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZTS"));
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZMN"));
    ASSERT_EQ(ask(client_, "ping"), "pong");                                    // both handed over
    server_.queue_message({16, 0, 0, 0, 6, 0, 0, 0, 29, 0, 0, 0, 1, 0, 0, 0});  // the held load ends
    ASSERT_TRUE(wait_until([&] {
        return fs::exists(airport_file("ZZMN.traffic.json")) && fs::exists(airport_file("ZZTS.traffic.json"));
    }));
    const auto issued = requests();
    ASSERT_EQ(issued.size(), 3u);
    EXPECT_EQ(std::get<std::string>(issued[1].args.at(2)), "ZZMN");
    EXPECT_EQ(std::get<std::string>(issued[2].args.at(2)), "ZZTS");
    for (const auto& request : issued) EXPECT_EQ(std::get<std::uint32_t>(request.args.at(0)), 333u);
    // Nothing asked for a full airport, so none was requested.
    EXPECT_EQ(server_.calls("SimConnect_AddToFacilityDefinition").size(), 228u);
    EXPECT_FALSE(fs::exists(airport_file("ZZMN.json")));
    EXPECT_TRUE(wait_for_facilities(client_));
}

// A traffic request and a full request in one breath: both files, each of
// its own kind.
TEST_F(Collector, TrafficThenFullHandedOverTogetherWriteBothFiles) {
    start();
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZTS"));
    ASSERT_TRUE(client_.send_text("LoadFacilitiesData:ZZMN"));
    ASSERT_TRUE(wait_until([&] {
        return fs::exists(airport_file("ZZTS.traffic.json")) && fs::exists(airport_file("ZZMN.json"));
    })) << program_->describe();
    const auto traffic = nlohmann::json::parse(tlvn_harness::read_file(airport_file("ZZTS.traffic.json")));
    EXPECT_EQ(traffic.at("icaoId"), "ZZTS");
    EXPECT_FALSE(traffic.contains("gates"));
    EXPECT_FALSE(traffic.contains("rawTaxiPoints"));
    const auto full = nlohmann::json::parse(tlvn_harness::read_file(airport_file("ZZMN.json")));
    EXPECT_EQ(full.at("icaoId"), "ZZMN");
    EXPECT_TRUE(full.contains("gates"));
    EXPECT_TRUE(full.contains("rawTaxiPoints"));
    EXPECT_FALSE(fs::exists(airport_file("ZZTS.json")));
    EXPECT_FALSE(fs::exists(airport_file("ZZMN.traffic.json")));
    // The traffic load's end cleared its flag: a later traffic request goes out.
    fs::remove(airport_file("ZZTS.traffic.json"));
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZTS"));
    EXPECT_TRUE(wait_until([&] { return fs::exists(airport_file("ZZTS.traffic.json")); }));
}

// The first answer never ends. Each later load writes the file of the kind
// it asked for, holding only its own airport's records.
TEST_F(Collector, AfterAnEndThatNeverCameEachFileIsItsOwnKindWithItsOwnRecords) {
    const auto fixture = [](const std::string& icao) {
        return nlohmann::json::parse(tlvn_harness::read_file(fs::path(TLVN_AIRPORTS_DIR) / (icao + ".json")));
    };
    server_.withhold_facility_end(1);
    start();
    ASSERT_TRUE(client_.send_text("LoadFacilitiesData:ZZTS"));
    ASSERT_TRUE(wait_until([&] { return server_.calls("SimConnect_RequestFacilityData").size() == 1; }));
    for (const char* load : {"LoadFacilitiesData:ZZMN", "LoadTrafficFacilitiesData:ZZTS", "LoadFacilitiesData:ZZTS"}) {
        ASSERT_TRUE(client_.send_text(load));
        ASSERT_TRUE(wait_for_facilities(client_)) << load;
    }
    const auto full_mn = nlohmann::json::parse(tlvn_harness::read_file(airport_file("ZZMN.json")));
    const auto traffic_ts = nlohmann::json::parse(tlvn_harness::read_file(airport_file("ZZTS.traffic.json")));
    const auto full_ts = nlohmann::json::parse(tlvn_harness::read_file(airport_file("ZZTS.json")));
    EXPECT_FALSE(fs::exists(airport_file("ZZMN.traffic.json")));
    // Two runway ends per runway, one gate per parking place, as listed.
    for (const auto& [document, icao] : {std::pair{&full_mn, "ZZMN"}, {&traffic_ts, "ZZTS"}, {&full_ts, "ZZTS"}}) {
        SCOPED_TRACE(icao);
        EXPECT_EQ(document->at("icaoId"), icao);
        EXPECT_EQ(document->at("runways").size(), 2 * fixture(icao).at("runways").size());
    }
    EXPECT_EQ(full_mn.at("gates").size(), fixture("ZZMN").at("gates").size());
    EXPECT_EQ(full_ts.at("gates").size(), fixture("ZZTS").at("gates").size());
    EXPECT_FALSE(traffic_ts.contains("gates"));
}

// The end of the first traffic load never comes. Its bound, the program's
// own, gives it up and reports it failed; then the code queued behind it
// goes out and its file is written, with no full load in between.
TEST_F(Collector, ALostTrafficEndIsGivenUpInTimeAndTheNextTrafficAirportFollows) {
    server_.withhold_facility_end(1);
    server_.hold_facility_end(2);
    start();
    const auto requests = [&] { return server_.calls("SimConnect_RequestFacilityData"); };
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZTS"));
    ASSERT_TRUE(wait_until([&] { return requests().size() == 1; }));
    const auto deadline =
        std::chrono::steady_clock::now() + tlvn_link::sim_collector::FACILITY_LOAD_TIMEOUT + std::chrono::seconds(5);
    ASSERT_TRUE(client_.send_text("LoadTrafficFacilitiesData:ZZMN"));
    // The next code's end is held, so the failure is the report standing.
    std::string reply;
    while ((reply = ask(client_, "GetFacilitiesData")) == "NO_FACILITY_DATA_READY" &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(reply, "FacilitiesDataFailed") << tlvn_harness::read_file(root_.log_path());
    ASSERT_TRUE(wait_until([&] { return requests().size() == 2; })) << tlvn_harness::read_file(root_.log_path());
    server_.release_held();
    ASSERT_TRUE(wait_until([&] { return fs::exists(airport_file("ZZMN.traffic.json")); }));
    EXPECT_LT(std::chrono::steady_clock::now(), deadline) << "written later than the bound and a few seconds";
    EXPECT_TRUE(wait_for_facilities(client_));
    for (const auto& request : requests()) EXPECT_EQ(std::get<std::uint32_t>(request.args.at(0)), 333u);
    EXPECT_EQ(std::get<std::string>(requests()[1].args.at(2)), "ZZMN");
    EXPECT_EQ(nlohmann::json::parse(tlvn_harness::read_file(airport_file("ZZMN.traffic.json"))).at("icaoId"), "ZZMN");
    EXPECT_FALSE(fs::exists(airport_file("ZZTS.traffic.json")));
    EXPECT_EQ(tlvn_harness::records_containing(
                  root_.log_path(), "Facility load of ZZTS for request id 1 heard nothing for 10 s; given up")
                  .size(),
              1u);
}

// Two loads in flight whose ends come out of request order: the earlier
// end held back until the later load's file is written, or sent 2 s late.
// Each end writes its own load, of its own kind, with its own records only.
TEST_F(Collector, EndsOutOfRequestOrderWriteEachFileOfItsOwnKind) {
    struct Case {
        const char* name;
        bool first_is_traffic;
        std::optional<std::chrono::milliseconds> first_end_delay;  // none: until released
    };
    const Case cases[] = {
        {"full end held until the traffic load has ended", false, std::nullopt},
        {"traffic end 2 s late", true, std::chrono::milliseconds(2000)},
    };
    const auto fixture = [](const std::string& icao) {
        return nlohmann::json::parse(tlvn_harness::read_file(fs::path(TLVN_AIRPORTS_DIR) / (icao + ".json")));
    };
    const auto requests = [&] { return server_.calls("SimConnect_RequestFacilityData").size(); };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto load = [&](bool traffic, const std::string& icao) {
            return client_.send_text((traffic ? "LoadTrafficFacilitiesData:" : "LoadFacilitiesData:") + icao);
        };
        const auto file = [&](bool traffic, const std::string& icao) {
            return airport_file(icao + (traffic ? ".traffic.json" : ".json"));
        };
        const bool first = c.first_is_traffic;
        const auto before = requests();
        server_.hold_facility_end(1, c.first_end_delay);
        ASSERT_TRUE(load(first, "ZZTS"));
        ASSERT_TRUE(wait_until([&] { return requests() == before + 1; }));
        ASSERT_TRUE(load(!first, "ZZMN"));
        ASSERT_TRUE(wait_until([&] { return fs::exists(file(!first, "ZZMN")); }));
        if (!c.first_end_delay) server_.release_held();
        ASSERT_TRUE(wait_until([&] { return fs::exists(file(first, "ZZTS")); }))
            << tlvn_harness::read_file(root_.log_path());
        EXPECT_TRUE(wait_for_facilities(client_));
        EXPECT_FALSE(fs::exists(file(!first, "ZZTS")));
        EXPECT_FALSE(fs::exists(file(first, "ZZMN")));
        for (const auto& [traffic, icao] : {std::pair{first, "ZZTS"}, std::pair{!first, "ZZMN"}}) {
            SCOPED_TRACE(icao);
            const auto document = nlohmann::json::parse(tlvn_harness::read_file(file(traffic, icao)));
            EXPECT_EQ(document.at("icaoId"), icao);
            // Two runway ends per runway, one gate per parking place, as listed.
            EXPECT_EQ(document.at("runways").size(), 2 * fixture(icao).at("runways").size());
            if (traffic) {
                EXPECT_FALSE(document.contains("gates"));
            } else {
                EXPECT_EQ(document.at("gates").size(), fixture(icao).at("gates").size());
            }
            fs::remove(file(traffic, icao));
        }
    }
    EXPECT_TRUE(tlvn_harness::records_containing(root_.log_path(), "[WARN ]").empty())
        << tlvn_harness::read_file(root_.log_path());
}

// A code that cannot be sent ends its load at once with the failure status,
// reported once like a finished load.
TEST_F(Collector, AnIcaoWithAZeroCharacterIsReportedAsFailed) {
    start();
    ASSERT_TRUE(client_.send_text(std::string("LoadFacilitiesData:ZZ\0TS", 24)));
    std::string reply;
    ASSERT_TRUE(wait_until([&] { return (reply = ask(client_, "GetFacilitiesData")) != "NO_FACILITY_DATA_READY"; }));
    EXPECT_EQ(reply, "FacilitiesDataFailed");
    EXPECT_EQ(ask(client_, "GetFacilitiesData"), "NO_FACILITY_DATA_READY");
    EXPECT_TRUE(server_.calls("SimConnect_RequestFacilityData").empty());
}

// The simulator refuses each request for an object it does not know with an
// exception; once those requests' slots have come back, a known object is
// served and broadcast.
TEST_F(Collector, AfterThreeHundredUnknownObjectsAKnownOneIsBroadcast) {
    const std::uint32_t known = server_.add_ai_object({{"PLANE LATITUDE", 47.25}});
    start();
    for (std::uint32_t i = 1; i <= 300; ++i)
        ASSERT_TRUE(client_.send_text("RequestAIInfoData:" + std::to_string(known + 1000 + i)));
    const std::string answer = R"({"response":"AiCraftData","object_id":)" + std::to_string(known) + ",";
    // Asked again each round while every slot is still taken.
    const auto answered = [&] {
        EXPECT_TRUE(client_.send_text("RequestAIInfoData:" + std::to_string(known)));
        EXPECT_TRUE(client_.send_text("ping"));
        bool seen = false;
        for (std::optional<std::string> message; (message = client_.receive_text()) && *message != "pong";)
            seen = seen || message->rfind(answer, 0) == 0;
        return seen;
    };
    ASSERT_TRUE(wait_until(answered)) << program_->describe() << tlvn_harness::read_file(root_.log_path());
    const std::string log = tlvn_harness::read_file(root_.log_path());
    EXPECT_NE(log.find("unable to find_empty_location for " + std::to_string(known)), std::string::npos) << log;
    EXPECT_NE(log.find("AI request slots freed: their requests got no answer within 5 s"), std::string::npos) << log;
    EXPECT_TRUE(program_->running());
}

// Object 0 (the user's aircraft) asked for twice, the second time once the
// first request's place was given back, both answers held back until then:
// the first answer serves the request that holds the place again, the
// second comes late and is dropped with its record. One broadcast.
TEST_F(Collector, ObjectZeroAskedTwiceWithLateAnswersIsBroadcastOnce) {
    server_.hold_once_data(true);
    start();
    const auto ai_requests = [&] {
        std::size_t n = 0;
        for (const auto& call : server_.calls("SimConnect_RequestDataOnSimObject"))
            n += std::get<std::uint32_t>(call.args.at(1)) == 500;
        return n;
    };
    ASSERT_TRUE(client_.send_text("RequestAIInfoData:0"));
    ASSERT_TRUE(wait_until([&] { return ai_requests() == 1; }));
    std::this_thread::sleep_for(tlvn_link::sim_collector::AI_REQUEST_TIMEOUT + 500ms);
    ASSERT_TRUE(client_.send_text("RequestAIInfoData:0"));
    ASSERT_TRUE(wait_until([&] { return ai_requests() == 2; }));
    server_.release_held();
    const std::string late = "AI aircraft data for object 0 on request id 500 came after its slot was freed; dropped";
    ASSERT_TRUE(wait_until([&] { return !tlvn_harness::records_containing(root_.log_path(), late).empty(); }))
        << tlvn_harness::read_file(root_.log_path());
    ASSERT_TRUE(client_.send_text("ping"));
    std::size_t broadcasts = 0;
    for (std::optional<std::string> message; (message = client_.receive_text()) && *message != "pong";)
        broadcasts += message->rfind(R"({"response":"AiCraftData","object_id":0,)", 0) == 0;
    EXPECT_EQ(broadcasts, 1u);
    EXPECT_EQ(tlvn_harness::records_containing(root_.log_path(), late).size(), 1u);
}

// Every pool thread can sit in a connection task waiting for the collector;
// the broadcast must not need one of them.
TEST_F(Collector, BurstsOfAiRequestsFromManyClientsAllArrive) {
    std::vector<std::uint32_t> objects;
    for (int i = 0; i < 4; ++i) objects.push_back(server_.add_ai_object({{"PLANE LATITUDE", 40.0 + i}}));
    start();
    // Each request waits for the collector's next pass, up to one idle sleep.
    const unsigned clients = std::max(4u, std::thread::hardware_concurrency() + 2);
    constexpr unsigned per_client = 2;
    std::vector<std::unique_ptr<WsClient>> others;
    for (unsigned c = 0; c < clients; ++c) {
        others.push_back(std::make_unique<WsClient>());
        ASSERT_TRUE(tlvn_harness::connect_registered(*others.back(), port_));
    }
    for (unsigned n = 0; n < per_client; ++n)
        for (unsigned c = 0; c < clients; ++c)
            ASSERT_TRUE(others[c]->send_text("RequestAIInfoData:" + std::to_string(objects[(c + n) % objects.size()])));
    // Every client receives every answer.
    const unsigned expected = clients * per_client;
    for (unsigned c = 0; c < clients; ++c) {
        for (unsigned m = 0; m < expected; ++m) {
            const auto message = others[c]->receive_text();
            ASSERT_TRUE(message.has_value()) << "client " << c << " message " << m << "\n" << program_->describe();
            ASSERT_EQ(message->rfind(R"({"response":"AiCraftData","object_id":)", 0), 0u) << *message;
        }
    }
    // The first client got them too; its "ping" is answered after them.
    ASSERT_TRUE(client_.send_text("ping"));
    for (unsigned m = 0; m <= expected; ++m) {
        const auto message = client_.receive_text();
        ASSERT_TRUE(message.has_value()) << m;
        if (m == expected) {
            EXPECT_EQ(*message, "pong");
        }
    }
}

// The test build's monitor holds a command while "monitor.hold" exists. An
// AI broadcast queued for a client before its JSON command, and a "pong"
// sent just before the command, reach that client while the command is
// handed over.
TEST_F(Collector, ABroadcastAndAPongReachAClientWhoseCommandIsHandedOver) {
    const std::uint32_t object = server_.add_ai_object({{"PLANE LATITUDE", 47.5}});
    start({}, held_monitor_binary());
    WsClient other;
    ASSERT_TRUE(other.connect(port_).accepted);
    ASSERT_TRUE(other.send_text("RequestAIInfoData:" + std::to_string(object)));
    const auto seen = other.receive_text();
    ASSERT_TRUE(seen.has_value()) << program_->describe();
    ASSERT_EQ(seen->rfind(R"({"response":"AiCraftData","object_id":)", 0), 0u) << *seen;

    std::ofstream(root_.work_dir() / "monitor.hold").put('\n');
    ASSERT_TRUE(client_.send_text("ping"));
    ASSERT_TRUE(client_.send_text(R"({"command":"status"})"));
    ASSERT_TRUE(wait_until([&] { return fs::exists(root_.work_dir() / "monitor.held"); }));
    EXPECT_EQ(client_.receive_text(), *seen) << "the broadcast, queued before the command";
    EXPECT_EQ(client_.receive_text(), "pong");
    fs::remove(root_.work_dir() / "monitor.hold");
    EXPECT_EQ(client_.receive_text(), "{}");
}

TEST_F(Collector, AfterTheSimulatorQuitsTheNextMessageEndsTheProgram) {
    start();
    // Connected: the user aircraft has arrived.
    ASSERT_TRUE(wait_until([&] { return ask(client_, "GetData") != "No Data"; }));
    server_.send_quit();
    ASSERT_TRUE(
        wait_until([&] { return !tlvn_harness::records_containing(root_.log_path(), "Flight sim quit!").empty(); }));
    ASSERT_EQ(tlvn_harness::records_containing(root_.log_path(), "Flight sim quit!").size(), 1u);
    ASSERT_TRUE(client_.send_text("ping"));
    EXPECT_EQ(program_->wait_for_exit(), 0) << program_->describe();
    EXPECT_EQ(tlvn_harness::records_containing(root_.log_path(), std::string(53, '_')).size(), 1u);
    EXPECT_EQ(tlvn_harness::records_containing(root_.log_path(),
                                               "Connection with sim has been lost, shutting down in 1 seconds")
                  .size(),
              1u);
}

// The stand-in gone without a quit message, as after a crash. Judged by the
// order of the records and the outcome of the next message.
class SimulatorGone : public Collector {
protected:
    static constexpr const char* broken = "SimCollector: link to the simulator broken: HRESULT 0xC000014B";

    void kill_standin() {
        server_.stop();
        ASSERT_TRUE(wait_until([&] { return !tlvn_harness::records_containing(root_.log_path(), broken).empty(); }))
            << program_->describe() << tlvn_harness::read_file(root_.log_path());
    }

    // The next message ends the program with 0 after the two shutdown
    // records, which follow the one broken-link record; it is not answered.
    void expect_next_message_ends_the_program(WsClient& client) {
        ASSERT_TRUE(client.send_text("GetData"));
        EXPECT_EQ(program_->wait_for_exit(), 0) << program_->describe();
        EXPECT_EQ(client.receive_text(), std::nullopt);
        const auto records = tlvn_harness::read_log_records(root_.log_path());
        const auto at = [&](const std::string& piece) {
            std::vector<std::size_t> found;
            for (std::size_t i = 0; i < records.size(); ++i)
                if (records[i].find(piece) != std::string::npos) found.push_back(i);
            return found;
        };
        const auto link = at(broken);
        const auto line = at(std::string(53, '_'));
        const auto lost = at("Connection with sim has been lost, shutting down in 1 seconds");
        ASSERT_EQ(link.size(), 1u) << tlvn_harness::read_file(root_.log_path());
        ASSERT_EQ(line.size(), 1u) << tlvn_harness::read_file(root_.log_path());
        ASSERT_EQ(lost.size(), 1u) << tlvn_harness::read_file(root_.log_path());
        EXPECT_LT(link[0], line[0]);
        EXPECT_EQ(line[0] + 1, lost[0]);
        EXPECT_TRUE(at("Panic error").empty()) << tlvn_harness::read_file(root_.log_path());
    }
};

TEST_F(SimulatorGone, TheNextMessageEndsTheProgramInsteadOfStaleData) {
    start();
    WsClient other;
    ASSERT_TRUE(other.connect(port_).accepted);
    ASSERT_TRUE(wait_until([&] { return ask(client_, "GetData") != "No Data"; }));
    kill_standin();
    EXPECT_TRUE(program_->running());
    expect_next_message_ends_the_program(other);
}

TEST_F(SimulatorGone, ALoadInFlightLeavesThePreviousFileAsItWas) {
    start();
    ASSERT_TRUE(client_.send_text("LoadFacilitiesData:ZZTS"));
    ASSERT_TRUE(wait_for_facilities(client_));
    const auto folder = airport_file("ZZTS.json").parent_path();
    const std::string before = tlvn_harness::read_file(airport_file("ZZTS.json"));
    ASSERT_FALSE(before.empty());

    // Its records arrive, its end never does.
    server_.withhold_facility_end(1);
    ASSERT_TRUE(client_.send_text("LoadFacilitiesData:ZZTS"));
    ASSERT_TRUE(wait_until([&] { return server_.calls("SimConnect_RequestFacilityData").size() == 2; }));
    ASSERT_EQ(ask(client_, "ping"), "pong");
    kill_standin();
    expect_next_message_ends_the_program(client_);
    EXPECT_TRUE(tlvn_harness::read_file(airport_file("ZZTS.json")) == before) << "the previous file changed";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"ZZTS.json"});
}

}  // namespace
}  // namespace tlvn_e2e
