/*
 * Tests AirportLibrary, which holds airport dumps keyed by their ICAO code. add throws
 * std::runtime_error unless the dump has an airport object with a string icao. A later dump with
 * the same code replaces the earlier one, and find matches only the exact code. load_directory
 * reads a folder, and one bad file fails the whole load.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "test_support.hpp"
#include "harness/temp_folder.hpp"

namespace facility_test {
namespace {

TEST(AirportLibrary, RejectsDumpsWithoutAirportHeader) {
    // Covers a non-object document, a missing or null header, a header without icao, and an icao
    // that is a number; none may leave a code behind.
    const char* bad[] = {R"([])", R"({})", R"({"airport":null})", R"({"airport":{}})", R"({"airport":{"icao":7}})"};
    for (const char* text : bad) {
        sim_standin::AirportLibrary library;
        EXPECT_THROW(library.add(nlohmann::json::parse(text)), std::runtime_error) << text;
        EXPECT_TRUE(library.icao_codes().empty());
    }
}

TEST(AirportLibrary, FindsByExactIcao) {
    sim_standin::AirportLibrary library;
    library.add(R"({"airport":{"icao":"ZZAB","name64":"first"}})"_json);
    library.add(R"({"airport":{"icao":"ZZAB","name64":"second"}})"_json);
    ASSERT_NE(library.find("ZZAB"), nullptr);
    EXPECT_EQ((*library.find("ZZAB"))["airport"]["name64"], "second");
    // Lower case, a prefix, a longer text and the empty string must all miss.
    for (const char* miss : {"zzab", "ZZA", "ZZABC", ""}) EXPECT_EQ(library.find(miss), nullptr) << miss;
}

TEST(AirportLibrary, LoadsTheFixtureFolder) {
    sim_standin::AirportLibrary library;
    library.load_directory(TLVN_AIRPORTS_DIR);
    EXPECT_EQ(library.icao_codes(), (std::vector<std::string>{"ZZMN", "ZZTS"}));
}

class AirportLibraryFolder : public testing::Test {
protected:
    void write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }
    tlvn_harness::TempFolder folder_{"tlvn_airports_"};
};

TEST_F(AirportLibraryFolder, BadFileIsNamedAndNothingIsAdded) {
    write("a_good.json", R"({"airport":{"icao":"ZZGD"}})");
    // The .txt file is never parsed as an airport, since the final load succeeds with it still in
    // the folder.
    write("notes.txt", "not an airport");
    for (const char* bad : {"{\"airport\":", R"({"runways":[]})"}) {
        write("b_bad.json", bad);
        sim_standin::AirportLibrary library;
        try {
            library.load_directory(folder_.path());
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("b_bad.json"), std::string::npos) << e.what();
        }
        // Even a_good.json must be absent after the failure, so a bad file adds nothing at all.
        EXPECT_EQ(library.find("ZZGD"), nullptr);
    }
    std::filesystem::remove(folder_ / "b_bad.json");
    sim_standin::AirportLibrary library;
    library.load_directory(folder_.path());
    EXPECT_EQ(library.icao_codes(), std::vector<std::string>{"ZZGD"});
}

TEST_F(AirportLibraryFolder, MissingFolderThrows) {
    sim_standin::AirportLibrary library;
    EXPECT_THROW(library.load_directory(folder_ / "absent"), std::runtime_error);
}

}  // namespace
}  // namespace facility_test
