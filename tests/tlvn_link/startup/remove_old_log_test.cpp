// Deleting the previous run's log file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "remove_old_log.hpp"
#include "harness/temp_folder.hpp"

namespace tlvn_link::startup {
namespace {

// Each test gets its own temporary folder; folder_ can read temp_ because temp_ is declared first
// and members are built in declaration order.
class RemoveOldLog : public testing::Test {
protected:
    std::filesystem::path file(const char* name) const { return folder_ / name; }
    // Each file holds its own name, so none is empty.
    void create(const char* name) const { std::ofstream(file(name)) << name; }

    tlvn_harness::TempFolder temp_{"tlvn-log-"};
    std::filesystem::path folder_ = temp_.path();
};

TEST_F(RemoveOldLog, DeletesTheLogAndKeepsTheRolledFiles) {
    for (const char* name : {"talverin.log", "talverin.log.0.gz", "talverin.log.1.gz"}) create(name);
    // Only the exact path named goes; rolled files whose names merely extend it stay.
    remove_old_log(file("talverin.log").string());
    EXPECT_FALSE(std::filesystem::exists(file("talverin.log")));
    EXPECT_TRUE(std::filesystem::exists(file("talverin.log.0.gz")));
    EXPECT_TRUE(std::filesystem::exists(file("talverin.log.1.gz")));
}

TEST_F(RemoveOldLog, NothingToDeleteIsNoError) {
    remove_old_log(file("talverin.log").string());
    // Neither a missing file nor a missing parent folder makes the call throw, and neither call
    // creates anything, so the folder stays empty.
    remove_old_log((folder_ / "missing" / "talverin.log").string());
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(RemoveOldLog, AFolderOfThatNameStays) {
    std::filesystem::create_directory(file("talverin.log"));
    // A directory at the log path is left in place, not removed.
    remove_old_log(file("talverin.log").string());
    EXPECT_TRUE(std::filesystem::is_directory(file("talverin.log")));
}

}  // namespace
}  // namespace tlvn_link::startup
