// Airport files that more than one writer replaces at once: two programs
// with one per-user folder, two read-backs in one program, and names beside
// the file that an earlier writer left or someone planted.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>
#include <sim_standin/server.hpp>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"
#include "tlvn_test/no_process_id.hpp"

namespace tlvn_e2e {
namespace {

using namespace std::chrono_literals;

namespace fs = std::filesystem;

// Large enough that writing its file takes a while, so that writers meet.
constexpr std::size_t generated_taxi_paths = 10000;
constexpr const char* generated_icao = "ZZGN";

// A whole airport file: it parses, and every connection names a taxi point
// of the same file. Empty when it is whole, else what is wrong.
std::string what_is_wrong_with(const fs::path& file) {
    if (fs::is_symlink(file)) return file.string() + " is a link";
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(tlvn_harness::read_file(file));
    } catch (const std::exception& error) {
        return file.string() + " does not parse: " + error.what();
    }
    std::set<std::string> ids;
    for (const auto& point : document.at("rawTaxiPoints")) ids.insert(point.at("guid").get<std::string>());
    std::size_t strangers = 0;
    for (const auto& point : document.at("rawTaxiPoints"))
        for (const auto& connection : point.at("connections"))
            strangers += ids.count(connection.at("taxiPointGuid").get<std::string>()) == 0 ? 1 : 0;
    if (strangers != 0) return std::to_string(strangers) + " connections name taxi points not in the file";
    if (ids.empty()) return "no taxi points";
    return {};
}

// The names in a folder.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class SharedFolder : public testing::Test {
protected:
    void SetUp() override {
        server_.airports().add(sim_standin::generate_airport(generated_taxi_paths, generated_icao));
        server_.set_periodic_interval(100ms);
        server_.start();
        fs::create_directories(root_.editor_folder() / "DebugAirports");
    }

    // One more program on the same per-user folder, serving its own port, with
    // one client connected; its output files in a folder of its own. With a
    // launcher, the program runs as what it launches.
    void start_program(const std::vector<std::string>& launcher = {}) {
        const std::size_t n = programs_.size();
        auto options = tlvn_harness::LaunchOptions::in(root_);
        if (!launcher.empty()) {
            options.arguments.assign(launcher.begin() + 1, launcher.end());
            options.arguments.push_back(options.binary.string());
            options.binary = launcher.front();
        }
        options.simconnect_standin = server_.address();
        options.output_dir = root_.root() / ("program" + std::to_string(n));
        fs::create_directories(options.output_dir);
        // Each program binds a port of its own.
        const std::uint16_t port = tlvn_harness::start_serving(programs_.emplace_back(), std::move(options),
                                                               [&](std::uint16_t any) { root_.write_config(any); });
        ASSERT_NE(port, 0) << programs_.back()->describe();
        ports_.push_back(port);
        connect_client(port);
    }

    void connect_client(std::uint16_t port) {
        clients_.push_back(std::make_unique<WsClient>());
        ASSERT_TRUE(clients_.back()->connect(port).accepted);
    }

    // Polls "GetFacilitiesData" until the load is reported.
    bool facilities_ready(WsClient& client, tlvn_harness::TlvnLink& program) {
        const auto deadline = std::chrono::steady_clock::now() + tlvn_harness::default_wait;
        while (std::chrono::steady_clock::now() < deadline) {
            if (!client.send_text("GetFacilitiesData")) return false;
            const auto reply = client.receive_text();
            if (reply == "FacilitiesDataReady") return true;
            if (reply != "NO_FACILITY_DATA_READY" || !program.running()) return false;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    // Every program loads the same airport at the same moment, round after
    // round: each writes a whole file of its own, the last move wins, and
    // none ends.
    void load_at_once(int rounds) {
        const fs::path file = airport_folder() / (std::string(generated_icao) + ".json");
        for (int round = 0; round < rounds; ++round) {
            for (auto& client : clients_)
                ASSERT_TRUE(client->send_text(std::string("LoadFacilitiesData:") + generated_icao));
            for (std::size_t n = 0; n < clients_.size(); ++n)
                ASSERT_TRUE(facilities_ready(*clients_[n], *programs_[n]))
                    << "round " << round << ", program " << n << "\n"
                    << describe_all();
            EXPECT_EQ(what_is_wrong_with(file), "") << "round " << round;
            for (auto& program : programs_)
                ASSERT_TRUE(program->running()) << "round " << round << "\n" << describe_all();
        }
        // Nothing of the writers is left beside the file.
        EXPECT_EQ(names_in(airport_folder()), std::set<std::string>{file.filename().string()});
    }

    std::string describe_all() {
        std::string text;
        for (auto& program : programs_) {
            text += "exit: " + std::to_string(program->wait_for_exit(0ms).value_or(-1000)) + "\n";
            text += program->describe();
        }
        return text + "--- log ---\n" + tlvn_harness::read_file(root_.log_path());
    }

    fs::path airport_folder() const { return root_.user_folder() / "GeneratedAirports"; }

    sim_standin::Server server_{sim_standin::ServerOptions{0, "127.0.0.1", {}}};
    tlvn_harness::TempRoot root_;
    // A deque: start_serving fills an element in place, and elements never move.
    std::deque<std::optional<tlvn_harness::TlvnLink>> programs_;
    std::vector<std::uint16_t> ports_;
    std::vector<std::unique_ptr<WsClient>> clients_;
};

// A second host, or a restart while the old program still runs: both load
// the same airport at the same moment.
TEST_F(SharedFolder, TwoProgramsLoadingOneAirportAtOnceEachWriteItWhole) {
    start_program();
    start_program();
    load_at_once(10);
}

// The second program in a process-id namespace of its own, as in a sandbox
// or a container: the first one's process is not to be seen from there, and
// yet its temporaries are left alone while it writes them.
TEST_F(SharedFolder, AProgramInAProcessIdNamespaceOfItsOwnLeavesTheOthersTemporariesAlone) {
    const std::vector<std::string> own_namespace{"/usr/bin/unshare", "-p", "-f", "--mount-proc", "--kill-child"};
    std::string probe;
    for (const std::string& word : own_namespace) probe += word + " ";
    if (std::system((probe + "true >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "a process-id namespace of its own is not allowed here: \"" << probe
                     << "true\" fails (it needs root)";
    start_program();
    start_program(own_namespace);
    load_at_once(10);
}

// Two clients read the same raw dump back at the same moment: both are
// answered, the file is whole and the program runs on.
TEST_F(SharedFolder, TwoReadBacksOfOneAirportAtOnceBothEndInAWholeFile) {
    std::ofstream(root_.editor_folder() / "DebugAirports" / (std::string(generated_icao) + "_raw.json"),
                  std::ios::binary)
        << sim_standin::generate_airport(generated_taxi_paths, generated_icao).dump();
    start_program();
    connect_client(ports_.front());

    const fs::path file = airport_folder() / (std::string(generated_icao) + ".json");
    for (int round = 0; round < 5; ++round) {
        for (auto& client : clients_) ASSERT_TRUE(client->send_text(std::string("FacilitiesJson:") + generated_icao));
        for (auto& client : clients_)
            ASSERT_EQ(client->receive_text().value_or("<nothing>"), "JsonFacilityReady") << "round " << round << "\n"
                                                                                         << describe_all();
        EXPECT_EQ(what_is_wrong_with(file), "") << "round " << round;
        ASSERT_TRUE(programs_.front()->running()) << "round " << round << "\n" << describe_all();
    }
    EXPECT_EQ(names_in(airport_folder()), std::set<std::string>{std::string(generated_icao) + ".json"});
}

// Names beside the file that an earlier writer left, or that were planted
// there as links: nothing is written through them, what they lead to stays
// byte for byte, and the file is written whole. Those of a writer that no
// longer runs are removed.
TEST_F(SharedFolder, LinksAtTemporaryNamesAreNeverWrittenThrough) {
    const fs::path file = airport_folder() / (std::string(generated_icao) + ".json");
    const std::string previous = R"({"icaoId":"ZZGN","previous":true})";
    root_.write_file(file, previous);
    const fs::path outside = root_.root() / "outside.txt";
    root_.write_file(outside, "outside the folder");
    start_program();
    const auto temporary = [&](const std::string& writer, int count) {
        return airport_folder() / (file.filename().string() + "." + writer + "." + std::to_string(count) + ".tmp");
    };
    // The program's own first names, links one and all: each is passed over.
    const std::string self = std::to_string(programs_.front()->pid());
    std::vector<fs::path> hard_links;
    for (int count = 0; count <= 20; ++count) {
        if (count % 2 == 0) {
            fs::create_symlink(outside, temporary(self, count));
        } else {
            fs::create_hard_link(file, temporary(self, count));
            hard_links.push_back(temporary(self, count));
        }
    }
    // The one name that earlier versions shared, and those of a writer that ended.
    fs::create_symlink(outside, file.string() + ".tmp");
    const std::string ended = tlvn_test::no_process_id();
    ASSERT_NE(ended, "0");
    fs::create_symlink(outside, temporary(ended, 1));
    fs::create_hard_link(file, temporary(ended, 2));

    ASSERT_TRUE(clients_.front()->send_text(std::string("LoadFacilitiesData:") + generated_icao));
    ASSERT_TRUE(facilities_ready(*clients_.front(), *programs_.front())) << describe_all();
    EXPECT_EQ(what_is_wrong_with(file), "");
    // Compared whole, shown only in part: a file written through is large.
    EXPECT_TRUE(tlvn_harness::read_file(outside) == "outside the folder")
        << tlvn_harness::read_file(outside).substr(0, 80);
    for (const fs::path& link : hard_links)
        EXPECT_TRUE(tlvn_harness::read_file(link) == previous)
            << link << ": " << tlvn_harness::read_file(link).substr(0, 80);
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary(ended, 1))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporary(ended, 2))));
    EXPECT_TRUE(programs_.front()->running()) << describe_all();
}

}  // namespace
}  // namespace tlvn_e2e
