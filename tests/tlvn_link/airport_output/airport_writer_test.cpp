/*
 * Tests both airport writers against the ZZTS fixture and a generated large airport, in a fresh
 * temporary tree that holds the working folder, the editor folders and a user profile.
 * WriterFolders moves the process into that tree, points USERPROFILE into it, clears both export
 * flags and opens a log beside it, and TearDown undoes each of these. Parameterised suites run
 * every case once for the airport writer and once for the traffic writer through WriterCase. The
 * fatal cases run the writer in a death test's child, then the parent reads the log and the files
 * that were left.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <climits>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tlvn_link/airport_output/airport.hpp"
#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/airport_output/airport_writer_ai.hpp"
#include "tlvn_link/airport_output/output_record.hpp"
#include "sim_standin/facilities.hpp"
#include "tlvn_link/fatal/fail.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"
#include "tlvn_test/death_test_child.hpp"
#include "harness/read_file.hpp"

namespace tlvn_link::airport_output {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string read_text(const fs::path& path) { return tlvn_harness::read_file(path); }

// Binary mode keeps line endings as they are; a path that cannot be opened leaves a failed stream,
// so nothing is written and nothing is reported.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads ZZTS.json from the airports folder the build defines and parses it into a collector; a
// parse failure is reported with its description.
sim_types::JSONCollector fixture_airport() {
    auto collector =
        tlvn_link::json::read<sim_types::JSONCollector>(read_text(fs::path(TLVN_AIRPORTS_DIR) / "ZZTS.json"));
    EXPECT_TRUE(collector) << collector.error().description;
    return *collector;
}

// One of the two writers, with its files and its export mode.
struct WriterCase {
    const char* name;
    // Setting this flag makes this writer also write the raw dump and the editor copy.
    state::Flag* export_mode;
    // The other writer's flag, set by a test that needs an export mode that is not this writer's
    // own.
    state::Flag* other_mode;
    std::function<bool(const sim_types::JSONCollector&)> run;  // true when it wrote the file
    const char* raw_dump;                                      // below the editor root, for ZZTS
    const char* editor_copy;                                   // below the editor root, without the stem
    // Follows the stem in both the editor copy and the per-user file, as in ZZTS.traffic.json.
    const char* ending;
    // The target that the writer's warning and error lines carry between "<" and ":".
    const char* log_target;
};

// Lets gtest print a parameter by its name.
void PrintTo(const WriterCase& w, std::ostream* os) { *os << w.name; }

const WriterCase airport_writer{
    "airport",
    &state::AIRPORT_EXPORT_ENABLED,
    &state::TRAFFIC_EXPORT_ENABLED,
    [](const sim_types::JSONCollector& c) { return airport_writer::generate_airport_file(c); },
    "DebugAirports/ZZTS_raw.json",
    "GeneratedAirports/",
    ".json",
    "tlvn_link::sim_types::airport_collector",
};

const WriterCase traffic_writer{
    "traffic",
    &state::TRAFFIC_EXPORT_ENABLED,
    &state::AIRPORT_EXPORT_ENABLED,
    [](const sim_types::JSONCollector& c) {
        // The traffic writer takes the collection narrowed by JSONCollectorAI::from_collector, the
        // same form its raw dump is compared against.
        return airport_writer_ai::generate_traffic_airport_file(sim_types::JSONCollectorAI::from_collector(c));
    },
    "DebugTrafficAirports/ZZTS.traffic_raw.json",
    "GeneratedTrafficAirports/",
    ".traffic.json",
    "tlvn_link::sim_types::airport_collector_ai",
};

// A temporary root holding the working folder, the editor folders below
// "../Editor/StreamingAirports/" and the per-user folder; the log lies beside it.
// A death test's child works in the same folders.
class WriterFolders : public testing::Test {
protected:
    void SetUp() override {
        // An inherited folder name is reused, so a child that runs the set-up again works in its
        // parent's tree rather than in a new one.
        base_ = tlvn_test::make_shared_folder("tlvn_airport_writer_");
        ASSERT_FALSE(base_.empty());
        root_ = base_ / "root";
        for (const char* folder :
             {"DebugAirports", "GeneratedAirports", "DebugTrafficAirports", "GeneratedTrafficAirports"}) {
            fs::create_directories(editor_root() / folder);
        }
        fs::create_directories(root_ / "work");
        previous_folder_ = fs::current_path();
        // From root/work, "../Editor/StreamingAirports" resolves to editor_root().
        fs::current_path(root_ / "work");
        ::setenv("USERPROFILE", (root_ / "profile").c_str(), 1);
        // The export flags and logging belong to the whole process, so they are reset here and any
        // state left by an earlier test is gone.
        state::AIRPORT_EXPORT_ENABLED.clear();
        state::TRAFFIC_EXPORT_ENABLED.clear();
        logging::testing::reset();
        auto result = logging::set_up(log_path());
        ASSERT_TRUE(result) << result.error();
    }

    void TearDown() override {
        logging::testing::reset();
        state::AIRPORT_EXPORT_ENABLED.clear();
        state::TRAFFIC_EXPORT_ENABLED.clear();
        ::unsetenv("USERPROFILE");
        // The working folder moves out of the tree before the tree is removed.
        fs::current_path(previous_folder_);
        tlvn_test::remove_shared_folder(base_);
    }

    fs::path editor_root() const { return root_ / "Editor" / "StreamingAirports"; }
    fs::path user_folder() const { return root_ / "profile/AppData/LocalLow/Orvelle, Inc/Talverin/GeneratedAirports"; }
    fs::path log_path() const { return base_ / "log" / "talverin.log"; }

    // Every regular file below folder, as paths relative to it.
    static std::set<std::string> files_below(const fs::path& folder) {
        std::set<std::string> files;
        // A missing folder gives an empty set instead of an error from the iterator.
        if (!fs::exists(folder)) return files;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            // Generic relative paths use "/" on every system, so an expectation such as
            // "DebugAirports/ZZTS_raw.json" compares the same on Windows.
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
        }
        return files;
    }

    fs::path base_, root_, previous_folder_;
};

TEST_F(WriterFolders, AirportFileHoldsWhatTheRecordsSay) {
    const sim_types::JSONCollector collector = fixture_airport();
    airport_writer::generate_airport_file(collector);

    // With no export mode set, nothing goes below the editor root and only the per-user file is
    // written.
    EXPECT_EQ(files_below(editor_root()), std::set<std::string>{});
    const std::string text = read_text(user_folder() / "ZZTS.json");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '}');
    json written = json::parse(text);

    Airport expected = Airport::from_facility_data(*collector.airport);
    expected.gates = convert_all<Gate>(collector.gates, Gate::from_raw);
    // Assigning through the base reference replaces only the AirportLists part and keeps the
    // header and gates set above.
    static_cast<AirportLists&>(expected) = AirportLists::from_collection(collector);
    json expected_json = json::parse(tlvn_link::json::write(expected));

    // The taxi nodes have random ids and order; the graph's own tests cover them.
    ASSERT_TRUE(written["rawTaxiPoints"].is_array());
    written.erase("rawTaxiPoints");
    expected_json.erase("rawTaxiPoints");
    EXPECT_EQ(written, expected_json);

    // Writer and records could go wrong together and still match; these fixed values from ZZTS
    // catch that.
    EXPECT_EQ(written["icaoId"], "ZZTS");
    EXPECT_EQ(written["areaCode"], "ZZ");
    EXPECT_EQ(written["elevationFeet"], 336);
    EXPECT_EQ(written["gates"].size(), 3u);
    std::vector<std::string> runway_ids;
    for (const json& end : written["runways"]) runway_ids.push_back(end["runwayIdentifier"]);
    // Each runway gives one entry per end, in the fixture's order: 09 and 27, then 14L and 32R.
    EXPECT_EQ(runway_ids, (std::vector<std::string>{"09", "27", "14L", "32R"}));
    EXPECT_EQ(written["comms"][0]["commValue"], "127.15");
}

// A large airport's document reaches its file in many pieces: the file is the
// whole document, each of its taxi points there once.
TEST_F(WriterFolders, ALargeAirportFileIsItsWholeDocument) {
    auto collector =
        tlvn_link::json::read<sim_types::JSONCollector>(sim_standin::generate_airport(6000, "ZZGN").dump());
    ASSERT_TRUE(collector) << collector.error().description;
    airport_writer::generate_airport_file(*collector);

    const std::string text = read_text(user_folder() / "ZZGN.json");
    // The document must be more than 4 × 256 × 1024 = 1,048,576 bytes; the parse below fails if
    // any piece is missing.
    ASSERT_GT(text.size(), 4u * 256 * 1024);
    const json written = json::parse(text);
    EXPECT_EQ(written["icaoId"], "ZZGN");
    std::set<std::string> ids;
    for (const json& point : written.at("rawTaxiPoints")) ids.insert(point.at("guid").get<std::string>());
    // The expected node count comes from building the network the same way, with coincident ends
    // merged; the set of guids shows that no node appears twice.
    const auto network = [&] {
        auto built =
            build_taxi_network(collector->taxi_paths, collector->taxi_points, collector->gates, collector->taxi_names);
        merge_coincident(built);
        return built;
    }();
    EXPECT_EQ(written.at("rawTaxiPoints").size(), network.nodes.size());
    EXPECT_EQ(ids.size(), network.nodes.size());
}

// ZZTS's five usable taxi paths: A from (0,0) to (100,0), B from (0,0) to
// (0,-50), A to the parking place at (120,-40) from (100,-25), K1 to the
// parking place at (150,-40) from (200,-25), B from (100,0) to (100,-25); the
// type 5 path is left out. Ends at one position share one node.
TEST_F(WriterFolders, AirportFileCarriesTheMergedTaxiGraph) {
    airport_writer::generate_airport_file(fixture_airport());
    // ordered_json keeps the file's key order, which the key check below compares.
    const auto written = nlohmann::ordered_json::parse(read_text(user_folder() / "ZZTS.json"));
    const auto& nodes = written.at("rawTaxiPoints");

    using Position = std::pair<double, double>;
    struct Edge {
        std::string name;
        bool is_gate;
        float width_feet;
        unsigned path_type;
        Position to;
        bool operator==(const Edge&) const = default;
    };
    struct Node {
        bool is_terminus;
        unsigned point_type;
        unsigned orientation;
        std::vector<Edge> edges;
        bool operator==(const Node&) const = default;
    };
    // The file gives widths in feet, as a float; for example 23 m × 3.28084 = 75.459 ft.
    const auto feet = [](double metres) { return static_cast<float>(metres * 3.28084); };
    // Keyed by position because guids are random. For example (100,-25) is where path B ends and
    // the gate path A starts, so it has two edges and only the A edge is a gate edge.
    const std::map<Position, Node> expected{
        {{0, 0}, {false, 1, 0, {{"A", false, feet(23), 1, {100, 0}}, {"B", false, feet(45), 2, {0, -50}}}}},
        {{100, 0}, {false, 1, 0, {{"A", false, feet(23), 1, {0, 0}}, {"B", false, feet(20), 4, {100, -25}}}}},
        {{0, -50}, {true, 1, 0, {{"B", false, feet(45), 2, {0, 0}}}}},
        {{100, -25}, {false, 2, 1, {{"A", true, feet(15), 3, {120, -40}}, {"B", false, feet(20), 4, {100, 0}}}}},
        {{120, -40}, {true, 0, 0, {{"A", true, feet(15), 3, {100, -25}}}}},
        {{200, -25}, {true, 3, 0, {{"K1", true, feet(15), 3, {150, -40}}}}},
        {{150, -40}, {true, 0, 0, {{"K1", true, feet(15), 3, {200, -25}}}}},
    };

    ASSERT_EQ(nodes.size(), expected.size()) << nodes.dump();
    std::map<std::string, Position> position_of;
    for (const auto& node : nodes) {
        const std::string guid = node.at("guid");
        // Each guid must be 32 lower-case hex digits.
        EXPECT_EQ(guid.size(), 32u) << guid;
        EXPECT_EQ(guid.find_first_not_of("0123456789abcdef"), std::string::npos) << guid;
        // biasX and biasZ are the node's position, which turns each edge's target guid into the
        // position of its far end.
        position_of[guid] = {node.at("biasX"), node.at("biasZ")};
    }
    // position_of is keyed by guid, so a repeated guid collapses into one entry and makes this
    // count short.
    ASSERT_EQ(position_of.size(), expected.size()) << "node ids are not unique";
    std::map<Position, Node> actual;
    for (const auto& node : nodes) {
        std::vector<std::string> keys;
        for (const auto& item : node.items()) keys.push_back(item.key());
        // The order of a node's keys is part of the file's form.
        EXPECT_EQ(keys, (std::vector<std::string>{"guid", "isTerminus", "pointType", "orientation", "biasX", "biasZ",
                                                  "connections"}));
        Node n{node.at("isTerminus"), node.at("pointType"), node.at("orientation"), {}};
        for (const auto& edge : node.at("connections")) {
            // Every edge must name a guid that belongs to a node in this file.
            ASSERT_EQ(position_of.count(edge.at("taxiPointGuid")), 1u) << edge.dump();
            // The width is parsed as a double and narrowed to float, the same way as feet(), so
            // exact equality can hold.
            n.edges.push_back({edge.at("icao"), edge.at("isGate"),
                               static_cast<float>(edge.at("widthFeet").get<double>()), edge.at("pathType"),
                               position_of.at(edge.at("taxiPointGuid"))});
        }
        // Two nodes at one position would leave one expected position missing, and the loop below
        // fails on that.
        actual[position_of.at(node.at("guid"))] = n;
    }
    for (const auto& [position, node] : expected) {
        ASSERT_EQ(actual.count(position), 1u) << position.first << "," << position.second;
        EXPECT_TRUE(actual.at(position) == node) << "node at " << position.first << "," << position.second;
    }
}

#ifdef _WIN32
// The narrow environment holds the ANSI code page, which cannot spell every
// profile name; the writers must use the wide value.
TEST_F(WriterFolders, AProfileNameOutsideTheAnsiCodePageIsUsed) {
    // A profile name with a non-ASCII Latin letter and a CJK character, set only through the wide
    // environment.
    const fs::path profile = root_ / L"Z\u00FCrich\u4E2D";
    ASSERT_EQ(_wputenv_s(L"USERPROFILE", profile.c_str()), 0);
    airport_writer::generate_airport_file(fixture_airport());
    EXPECT_TRUE(fs::is_regular_file(profile / "AppData/LocalLow/Orvelle, Inc/Talverin/GeneratedAirports/ZZTS.json"));
}
#endif

TEST_F(WriterFolders, TrafficFileAgreesWithTheAirportFile) {
    const sim_types::JSONCollector collector = fixture_airport();
    airport_writer::generate_airport_file(collector);
    airport_writer_ai::generate_traffic_airport_file(sim_types::JSONCollectorAI::from_collector(collector));

    const json full = json::parse(read_text(user_folder() / "ZZTS.json"));
    const json traffic = json::parse(read_text(user_folder() / "ZZTS.traffic.json"));
    std::vector<std::string> keys;
    for (const auto& [key, value] : traffic.items()) keys.push_back(key);
    // The traffic file has exactly thirteen top-level keys, and each of them equals the full
    // file's value.
    EXPECT_EQ(keys.size(), 13u);
    EXPECT_FALSE(traffic.contains("gates"));
    EXPECT_FALSE(traffic.contains("rawTaxiPoints"));
    for (const char* key : {"icaoId", "name", "areaCode", "hasIfr", "latitude", "longitude", "elevationFeet",
                            "magneticVariation", "runways", "approaches", "sids", "stars", "comms"}) {
        EXPECT_EQ(traffic[key], full[key]) << key;
    }
}

class EachWriter : public WriterFolders, public testing::WithParamInterface<WriterCase> {};

TEST_P(EachWriter, ExportModeWritesExactlyItsFilesAndKeepsAnEarlierRawDump) {
    const WriterCase& w = GetParam();
    // Setting this writer's own export mode adds the raw dump and the editor copy next to the
    // per-user file.
    w.export_mode->set();
    sim_types::JSONCollector collector = fixture_airport();
    EXPECT_TRUE(w.run(collector));

    const std::string editor_copy = std::string(w.editor_copy) + "ZZTS" + w.ending;
    EXPECT_EQ(files_below(editor_root()), (std::set<std::string>{w.raw_dump, editor_copy}));
    EXPECT_EQ(files_below(user_folder()), std::set<std::string>{std::string("ZZTS") + w.ending});
    const std::string document = read_text(user_folder() / (std::string("ZZTS") + w.ending));
    // The editor copy and the per-user file hold the same document.
    EXPECT_EQ(read_text(editor_root() / editor_copy), document);

    // The raw dump is the collection in its raw form.
    const std::string raw = read_text(editor_root() / w.raw_dump);
    // The airport writer dumps the collection itself; the traffic writer dumps the narrowed form.
    if (w.export_mode == &state::AIRPORT_EXPORT_ENABLED) {
        EXPECT_EQ(raw, tlvn_link::json::write(collector));
    } else {
        EXPECT_EQ(raw, tlvn_link::json::write(sim_types::JSONCollectorAI::from_collector(collector)));
    }

    // After the dump is overwritten and the writer runs again, the dump must keep its earlier text
    // while both documents carry the new name.
    write_text(editor_root() / w.raw_dump, "earlier dump");
    collector.airport->name64 = "Renamed";
    w.run(collector);
    EXPECT_EQ(read_text(editor_root() / w.raw_dump), "earlier dump");
    EXPECT_EQ(json::parse(read_text(editor_root() / editor_copy))["name"], "Renamed");
    EXPECT_EQ(json::parse(read_text(user_folder() / (std::string("ZZTS") + w.ending)))["name"], "Renamed");
}

TEST_P(EachWriter, WithoutItsExportModeNothingIsWrittenBelowTheEditorFolder) {
    const WriterCase& w = GetParam();
    w.other_mode->set();
    w.run(fixture_airport());
    EXPECT_EQ(files_below(editor_root()), std::set<std::string>{});
    EXPECT_EQ(files_below(user_folder()), std::set<std::string>{std::string("ZZTS") + w.ending});
}

TEST_P(EachWriter, NoHeaderGivesAnEmptyDocumentUnderUnknown) {
    const WriterCase& w = GetParam();
    w.export_mode->set();
    sim_types::JSONCollector collector = fixture_airport();
    // Without the header the stem is Unknown, no raw dump is written and both documents are "{}".
    collector.airport.reset();
    EXPECT_TRUE(w.run(collector));
    const std::string name = std::string("Unknown") + w.ending;
    EXPECT_EQ(files_below(editor_root()), std::set<std::string>{w.editor_copy + name});
    EXPECT_EQ(read_text(editor_root() / (w.editor_copy + name)), "{}");
    EXPECT_EQ(files_below(user_folder()), std::set<std::string>{name});
    EXPECT_EQ(read_text(user_folder() / name), "{}");
}

TEST_P(EachWriter, AStemThatIsNoPlainFileNameWritesNothing) {
    const WriterCase& w = GetParam();
    w.export_mode->set();
    // Stems with separators, parent steps, a drive prefix, an empty or dot name and a newline;
    // each one must be refused before anything is created.
    for (const char* stem : {"../../../escaped", "../x", "a/b", "a\\b", "C:x", "", ".", "..", "ZZ\nTS"}) {
        sim_types::JSONCollector collector = fixture_airport();
        collector.airport->icao = stem;
        EXPECT_FALSE(w.run(collector)) << stem;
        // files_below(base_) covers the whole tree, so only the log may be there; the next check
        // covers a stem that climbs out of the tree.
        EXPECT_EQ(files_below(base_), std::set<std::string>{"log/talverin.log"}) << stem;
    }
    EXPECT_FALSE(fs::exists(base_.parent_path() / "escaped_raw.json"));
    const std::string log = read_text(log_path());
    EXPECT_NE(log.find(std::string("[WARN ] <") + w.log_target + ":"), std::string::npos) << log;
    // The log quotes the stem with escapes, so the newline shows as \n.
    EXPECT_NE(log.find(R"("../../../escaped")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("ZZ\nTS")"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Writers, EachWriter, testing::Values(airport_writer, traffic_writer),
                         [](const auto& info) { return std::string(info.param.name); });

// A fatal failure of the per-user file: the error record, then the process
// ends through the fatal path (after the other outputs were written).
struct FatalCase {
    const char* name;
    // Runs inside the child just before the writer and sets up the failure there.
    std::function<void(const fs::path& root, const fs::path& user_folder, const char* ending)> arrange;
    // The log must hold this text right after ">:"; the folder case ends at "reason: " because the
    // system's reason text differs between systems.
    std::function<std::string(const fs::path& user_folder, const char* ending)> message;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.name; }

const FatalCase fatal_cases[] = {
    {"no_user_profile", [](const fs::path&, const fs::path&, const char*) { ::unsetenv("USERPROFILE"); },
     [](const fs::path&, const char*) {
         // With USERPROFILE unset, the per-user folder has no base.
         return std::string("Unable to create output location for generated airports, cannot continue");
     }},
    {"profile_is_a_file",
     [](const fs::path& root, const fs::path&, const char*) { write_text(root / "profile", "not a folder"); },
     [](const fs::path&, const char*) {
         // The profile itself is a regular file, so no folder can be made below it.
         return std::string("Unable to create required directory for generated airports: reason: ");
     }},
    {"airport_folder_is_a_file",
     [](const fs::path&, const fs::path& user_folder, const char*) {
         // The folders above exist, but GeneratedAirports itself is a file, so the path of ZZTS
         // inside it cannot be found.
         fs::create_directories(user_folder.parent_path());
         write_text(user_folder, "not a folder");
     },
     [](const fs::path& user_folder, const char* ending) {
         // Joined as text, with "/" on every system.
         return "Unable to find path for " + user_folder.string() + "/ZZTS" + ending + ", cannot continue";
     }},
};

// Two writers by three failures gives six cases.
class FatalWrite : public WriterFolders, public testing::WithParamInterface<std::tuple<WriterCase, FatalCase>> {};

TEST_P(FatalWrite, LogsTheErrorAndEndsTheProcess) {
    const auto& [w, c] = GetParam();
    const sim_types::JSONCollector collector = fixture_airport();
    // The hook, the export flag and the arrangement are all set inside the child, so the parent
    // keeps its profile and flags for the checks that follow.
    EXPECT_EXIT(
        {
            fatal::install_panic_hook();
            w.export_mode->set();
            c.arrange(root_, user_folder(), w.ending);
            w.run(collector);
        },
        testing::ExitedWithCode(tlvn_test::exit_code_as_seen(fatal::exit_code_after_hook)), "");

    const std::string message = c.message(user_folder(), w.ending);
    const std::string log = read_text(log_path());
    EXPECT_NE(log.find(std::string("[ERROR] <") + w.log_target + ":"), std::string::npos) << log;
    EXPECT_NE(log.find(">:" + message), std::string::npos) << log;
    // The panic hook's own error line must be there as well as the writer's.
    EXPECT_NE(log.find("[ERROR] <tlvn_link:"), std::string::npos) << log;
    EXPECT_NE(log.find("Panic error: panicked at "), std::string::npos) << log;
    // The editor outputs come first.
    EXPECT_TRUE(fs::exists(editor_root() / w.raw_dump));
    EXPECT_TRUE(fs::exists(editor_root() / (std::string(w.editor_copy) + "ZZTS" + w.ending)));
}

// A replacement that fails ends the process, and the file it was to replace
// is still there as it was.
TEST_P(EachWriter, AFailedReplacementLeavesThePreviousFileByteForByte) {
    const WriterCase& w = GetParam();
    const sim_types::JSONCollector collector = fixture_airport();
    const std::string previous = R"({"icaoId":"ZZTS","previous":true})";
#ifdef _WIN32
    // Windows uses the usual folder; the replacement is blocked by the open handle below instead.
    const fs::path folder = user_folder();
#else
    // The temporary beside it cannot be made: the profile lies so deep that
    // the file's path still fits the system's bound on paths and no
    // temporary's path beside it does.
    const std::string below = "/AppData/LocalLow/Orvelle, Inc/Talverin/GeneratedAirports/ZZTS" + std::string(w.ending);
    std::string profile = (root_ / "deep").string();
    // Adds folders of up to 200 'd's until the length reaches PATH_MAX - 6. When 150 characters
    // remain, the loop adds "/" and 149 'd's and lands on the bound exactly.
    while (profile.size() + below.size() < PATH_MAX - 6)
        profile += "/" + std::string(std::min<std::size_t>(200, PATH_MAX - 6 - profile.size() - below.size() - 1), 'd');
    ASSERT_EQ(profile.size() + below.size(), PATH_MAX - 6u);
    ::setenv("USERPROFILE", profile.c_str(), 1);
    const fs::path folder = profile + "/AppData/LocalLow/Orvelle, Inc/Talverin/GeneratedAirports";
#endif
    const fs::path file = folder / (std::string("ZZTS") + w.ending);
    fs::create_directories(folder);
    write_text(file, previous);
    ASSERT_EQ(read_text(file), previous);
#ifdef _WIN32
    // A reader holds the file open and keeps it from being replaced.
    const HANDLE held = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // On Windows the message names the file and is followed by the system's reason.
    const std::string expected = "Unable to write " + folder.string() + "/ZZTS" + w.ending + ": ";
#else
    const std::string expected = "Unable to find path for " + profile + below + ", cannot continue";
#endif
    EXPECT_EXIT(
        {
            fatal::install_panic_hook();
            w.run(collector);
        },
        testing::ExitedWithCode(tlvn_test::exit_code_as_seen(fatal::exit_code_after_hook)), "");
#ifdef _WIN32
    ::CloseHandle(held);
#endif
    // The earlier content must still be there unchanged, and no temporary may stay beside it.
    EXPECT_EQ(read_text(file), previous);
    EXPECT_EQ(files_below(folder), std::set<std::string>{std::string("ZZTS") + w.ending});
    const std::string log = read_text(log_path());
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}

// Each file of a run that cannot be written ends the process saying which
// and why, with the system's reason; the file is left as it was and no
// temporary stays.
TEST_P(EachWriter, AFileThatCannotBeWrittenEndsTheProcessWithTheReason) {
    const WriterCase& w = GetParam();
    const sim_types::JSONCollector collector = fixture_airport();
    // Messages name editor paths as the writer joins them, relative to the working folder.
    const std::string editor_text = "../Editor/StreamingAirports/";
    const std::string file_name = std::string("ZZTS") + w.ending;
    struct Case {
        const char* what;
        bool exporting;
        fs::path file;
        std::string named;   // in the message, joined as text with "/" on every system
        std::string reason;  // on Linux
    };
    // One case for each output: the per-user file, the editor copy and the raw dump.
    const Case cases[] = {
        {"the per-user file, a folder", false, user_folder() / file_name, user_folder().string() + "/" + file_name,
         "Is a directory"},
        {"the editor copy, a folder", true, editor_root() / w.editor_copy / file_name,
         editor_text + w.editor_copy + file_name, "Is a directory"},
        {"the raw dump, its folder missing", true, editor_root() / w.raw_dump, editor_text + w.raw_dump,
         "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case rebuilds the folders from nothing, so the blocking folder of the case before
        // is gone.
        fs::remove_all(editor_root());
        fs::remove_all(user_folder());
        fs::create_directories(user_folder());
        for (const char* folder : {w.editor_copy, "DebugAirports", "DebugTrafficAirports"})
            fs::create_directories(editor_root() / folder);
        // A folder where the file should be makes the write fail with EISDIR on Linux; a missing
        // parent folder makes it fail with ENOENT.
        if (c.reason == "Is a directory") {
            fs::create_directories(c.file / "inside");
        } else {
            fs::remove_all(c.file.parent_path());
        }
        EXPECT_EXIT(
            {
                fatal::install_panic_hook();
                if (c.exporting) w.export_mode->set();
                w.run(collector);
            },
            testing::ExitedWithCode(tlvn_test::exit_code_as_seen(fatal::exit_code_after_hook)), "");
        if (c.reason == "Is a directory") {
            EXPECT_TRUE(fs::is_directory(c.file / "inside"));
        }
        // files_below counts only regular files, so the blocking folder and its "inside" folder do
        // not show, but any temporary left behind would.
        EXPECT_EQ(files_below(user_folder()), std::set<std::string>{}) << "no temporary stays";
        // Each case's message names its own file.
        const std::string log = read_text(log_path());
        const std::string message = "Unable to write " + c.named + ": ";
        const auto at = log.find(message);
        ASSERT_NE(at, std::string::npos) << log;
        // The log's lines end in '\r', so the reason runs to the next one; without one, find gives
        // npos and substr stops at the log's end.
        const std::string reason = log.substr(at + message.size(), log.find('\r', at) - at - message.size());
        EXPECT_FALSE(reason.empty()) << log;
#ifndef _WIN32
        // On Linux the reason is the system's error text for the failed write.
        EXPECT_EQ(reason, c.reason);
#endif
        // A failed write must not also be reported as a path that cannot be found.
        EXPECT_EQ(log.find("Unable to find path for"), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FatalWrite,
                         testing::Combine(testing::Values(airport_writer, traffic_writer),
                                          testing::ValuesIn(fatal_cases)),
                         [](const auto& info) {
                             // Names such as traffic_airport_folder_is_a_file join the writer's
                             // name and the failure's name.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace tlvn_link::airport_output
