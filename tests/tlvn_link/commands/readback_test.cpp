/*
 * Tests the FacilitiesJson: and TrafficFacilitiesJson: read-backs. The id after the colon names a
 * raw dump in a folder relative to the working folder, a writer turns the dump into a file in the
 * per-user folder under USERPROFILE, and JsonFacilityReady is replied only when a file was
 * written. Every failure is logged and never answered. ReadBackTest gives each test its own
 * working folder, profile and log file inside a temporary root, so the tests can read back both
 * the files and the records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "blocking_work_testing.hpp"
#include "handler_fixture.hpp"
#include "tlvn_link/commands/dump_readback.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"
#include "harness/temp_folder.hpp"
#include "harness/read_file.hpp"

namespace fs = std::filesystem;

namespace tlvn_link::commands::test {
namespace {

using tlvn_harness::read_file;

// Where the writers put their raw dumps, relative to the working folder.
constexpr std::string_view airport_dump_folder = "../Editor/StreamingAirports/DebugAirports/";
constexpr std::string_view traffic_dump_folder = "../Editor/StreamingAirports/DebugTrafficAirports/";

// A working folder inside a temporary root, so that the dump folders
// ("../Editor/StreamingAirports/...") land inside the root too; the log goes
// to the root.
class ReadBackTest : public HandlerTest {
protected:
    // The working folder is process-wide, so the previous one is saved for TearDown. It is
    // switched before any handler resolves the relative dump folders. Logging is reset before
    // set_up so that records go to this test's file.
    void SetUp() override {
        HandlerTest::SetUp();
        logging::testing::reset();
        fs::create_directories(root_ / "work");
        previous_ = fs::current_path();
        fs::current_path(root_ / "work");
        ::setenv("USERPROFILE", (root_ / "profile").string().c_str(), 1);
        const auto result = logging::set_up(root_ / "talverin.log");
        ASSERT_TRUE(result.has_value()) << result.error();
    }
    // Undoes SetUp in reverse order, with the base fixture last.
    void TearDown() override {
        // The read-backs resume on the fixture's pool, which goes with the test.
        commands::testing::wait_for_blocking_work();
        logging::testing::reset();
        ::unsetenv("USERPROFILE");
        fs::current_path(previous_);
        HandlerTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before any
    // handle call reads it.
    void write_dump(std::string_view folder, const std::string& name, const std::string& text) {
        fs::create_directories(fs::path(std::string(folder)));
        std::ofstream(fs::path(std::string(folder)) / name, std::ios::binary) << text;
    }
    // Each dump written, then each asked for, in order.
    struct Dump {
        std::string_view folder;
        std::string name;
        std::string text;
        std::string command;
    };
    // All files are written first, so each command finds its dump.
    void write_and_ask(const std::vector<Dump>& dumps) {
        for (const Dump& dump : dumps) write_dump(dump.folder, dump.name, dump.text);
        for (const Dump& dump : dumps) handle(dump.command);
    }
    std::string log() const { return read_file(root_ / "talverin.log"); }
    // The files the writers left in the per-user folder.
    std::vector<std::string> written() const {
        // Sorted because directory order is unspecified. The list is empty when no writer created
        // the folder.
        std::vector<std::string> names;
        const fs::path folder = root_ / "profile/AppData/LocalLow/Orvelle, Inc/Talverin/GeneratedAirports";
        if (!fs::exists(folder)) return names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    tlvn_harness::TempFolder root_{"tlvn_ws_readback_"};
    fs::path previous_;
};

// A minimal dump: a collector holding only an airport with the given ICAO. The output name comes
// from this ICAO, not from the dump's file name, which is why "_raw.json" holding ZZMN yields
// ZZMN.json.
std::string airport_dump(const std::string& icao = "ZZTS") {
    sim_types::JSONCollector collector;
    collector.airport.emplace();
    collector.airport->icao = icao;
    return json::write(collector);
}

std::string traffic_dump(const std::string& icao = "ZZTS") {
    sim_types::JSONCollectorAI collector;
    collector.airport.emplace();
    collector.airport->icao = icao;
    return json::write(collector);
}

// The empty id of "FacilitiesJson:" reads "_raw.json". Traffic output gets the ".traffic.json"
// ending.
TEST_F(ReadBackTest, AReadableDumpRunsTheWriterAndIsAnswered) {
    write_and_ask({{airport_dump_folder, "EGLL_raw.json", airport_dump("EGLL"), "FacilitiesJson:EGLL"},
                   {airport_dump_folder, "_raw.json", airport_dump("ZZMN"), "FacilitiesJson:"},
                   {traffic_dump_folder, "KJFK.traffic_raw.json", traffic_dump("KJFK"), "TrafficFacilitiesJson:KJFK"}});
    EXPECT_EQ(replies(), (Texts{"JsonFacilityReady", "JsonFacilityReady", "JsonFacilityReady"}));
    EXPECT_EQ(written(), (std::vector<std::string>{"EGLL.json", "KJFK.traffic.json", "ZZMN.json"}));
    EXPECT_TRUE(tlvn_test::flags_are_clear());
}

// A dump that reads well but whose ICAO the writers refuse as a file name
// writes nothing, so nothing is reported as ready; the refusal is recorded.
TEST_F(ReadBackTest, ADumpWhoseIcaoIsRefusedIsNotAnswered) {
    // The refusal record quotes the ICAO, so an empty ICAO shows as "".
    write_and_ask(
        {{airport_dump_folder, "UP_raw.json", airport_dump("../ZZTS"), "FacilitiesJson:UP"},
         {airport_dump_folder, "EMPTY_raw.json", airport_dump(""), "FacilitiesJson:EMPTY"},
         {traffic_dump_folder, "SLASH.traffic_raw.json", traffic_dump("ZZ/TS"), "TrafficFacilitiesJson:SLASH"}});
    EXPECT_TRUE(replies().empty());
    EXPECT_TRUE(written().empty());
    const std::string records = log();
    for (const std::string icao : {R"("../ZZTS")", R"("")", R"("ZZ/TS")"})
        EXPECT_NE(records.find("Airport ICAO " + icao + " is not a plain file name; no airport file written"),
                  std::string::npos)
            << icao << records;
}

// A missing file gives "cannot read", while an airport set to null and text that is not JSON give
// "invalid". The record names the relative path as built.
TEST_F(ReadBackTest, AMissingOrInvalidDumpIsLoggedAndNotAnswered) {
    write_dump(airport_dump_folder, "BAD_raw.json", R"({"airport":null})");
    write_dump(traffic_dump_folder, "BAD.traffic_raw.json", "not json");
    write_dump(traffic_dump_folder, "AIRPORT.traffic_raw.json", airport_dump());  // the wrong kind
    for (const std::string text :
         {"FacilitiesJson:NONE", "FacilitiesJson:BAD", "TrafficFacilitiesJson:BAD", "TrafficFacilitiesJson:NONE"})
        handle(text);
    EXPECT_TRUE(replies().empty());
    const std::string records = log();
    EXPECT_NE(records.find("cannot read airport dump ../Editor/StreamingAirports/DebugAirports/NONE_raw.json"),
              std::string::npos)
        << records;
    EXPECT_NE(records.find("invalid airport dump ../Editor/StreamingAirports/DebugAirports/BAD_raw.json: "),
              std::string::npos)
        << records;
    EXPECT_NE(
        records.find("invalid airport dump ../Editor/StreamingAirports/DebugTrafficAirports/BAD.traffic_raw.json"),
        std::string::npos)
        << records;
}

// A folder at the dump path is logged at WARN, like a missing file, and the handler stays usable:
// the ping after it is answered.
TEST_F(ReadBackTest, ADumpPathThatIsAFolderIsADumpThatCannotBeRead) {
    fs::create_directories(fs::path(std::string(airport_dump_folder)) / "DIR_raw.json");
    fs::create_directories(fs::path(std::string(traffic_dump_folder)) / "DIR.traffic_raw.json");
    handle("FacilitiesJson:DIR");
    handle("TrafficFacilitiesJson:DIR");
    handle("ping");
    EXPECT_EQ(replies(), (Texts{"pong"}));
    const std::string records = log();
    EXPECT_NE(records.find("[WARN ] <tlvn_link::ws:"), std::string::npos) << records;
    for (const char* path : {"../Editor/StreamingAirports/DebugAirports/DIR_raw.json",
                             "../Editor/StreamingAirports/DebugTrafficAirports/DIR.traffic_raw.json"})
        EXPECT_NE(records.find(std::string(">:cannot read airport dump ") + path + "\r\n"), std::string::npos)
            << records;
}

// Refused are ids with either separator, a drive prefix, any "..", a newline, a NUL, and the names
// CON and nul.txt. A single dot, COM10 and CONSOLE pass, as DumpId shows. No reply appears, so
// "../x" never reached the decoy one folder up.
TEST_F(ReadBackTest, AnIdThatWouldLeaveItsFolderIsRefused) {
    // A readable dump one folder up: "../" + "x" must not reach it.
    write_dump("../Editor/StreamingAirports/", "x_raw.json", airport_dump());
    write_dump(airport_dump_folder, "x_raw.json", airport_dump());
    for (const std::string& id : std::vector<std::string>{"../x", "..\\x", "sub/x", "C:x", "..", "a..b", "x\n",
                                                          std::string("x\0", 2), "CON", "nul.txt"})
        handle("FacilitiesJson:" + id);
    handle("TrafficFacilitiesJson:../../Editor/StreamingAirports/DebugAirports/x");
    EXPECT_TRUE(replies().empty());
    EXPECT_NE(log().find("airport dump id refused, it leads outside its folder: \"../x\""), std::string::npos);
    EXPECT_NE(log().find("refused, it leads outside its folder: \"x\\n\""), std::string::npos)
        << "a refused id is written escaped, so it cannot forge a record";
}

// A client's refused id is copied into its record only up to a bound.
TEST_F(ReadBackTest, ALongRefusedIdIsCutInItsRecord) {
    // The record keeps 1024 bytes of the id plus its full length. The trailing slash lies past
    // that cut, and the id is still refused, so the check sees the whole id; 70000 Rs plus the
    // slash make 70001 bytes.
    handle("FacilitiesJson:" + std::string(100000, 'Q'));
    handle("TrafficFacilitiesJson:" + std::string(70000, 'R') + "/");
    EXPECT_TRUE(replies().empty());
    const std::string records = log();
    EXPECT_NE(records.find("leads outside its folder: \"" + std::string(1024, 'Q') + "... (100000 bytes)\"\r\n"),
              std::string::npos);
    EXPECT_NE(records.find("leads outside its folder: \"" + std::string(1024, 'R') + "... (70001 bytes)\"\r\n"),
              std::string::npos);
    EXPECT_LT(records.size(), 4096u);
}

// An empty id, a blank, a single dot, a non-ASCII letter, COM10 and CONSOLE are all accepted.
TEST(DumpId, PlainNamesAreSafe) {
    for (const std::string_view id : {"EGLL", "", "K JFK", "a.b", "ÉGLL", "COM10", "CONSOLE"})
        EXPECT_TRUE(dump_id_is_safe(id)) << id;
}

}  // namespace
}  // namespace tlvn_link::commands::test
