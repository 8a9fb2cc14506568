// A temporary working folder and per-user profile for runs of the airport
// writers, with export mode off; the files they write are read back from it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "harness/read_file.hpp"
#include "harness/temp_folder.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::airport_output::test {

class UserAirportFolder : public testing::Test {
protected:
    void SetUp() override {
        root_.emplace("tlvn_user_airport_");
        std::filesystem::create_directories(*root_ / "work");
        previous_folder_ = std::filesystem::current_path();
        std::filesystem::current_path(*root_ / "work");
        ::setenv("USERPROFILE", (*root_ / "profile").string().c_str(), 1);
        state::AIRPORT_EXPORT_ENABLED.clear();
        state::TRAFFIC_EXPORT_ENABLED.clear();
    }

    void TearDown() override {
        ::unsetenv("USERPROFILE");
        std::filesystem::current_path(previous_folder_);
        root_.reset();
    }

    // The per-user airport file of stem with the given ending.
    [[nodiscard]] std::filesystem::path user_file(const std::string& stem, const std::string& ending = ".json") const {
        return *root_ / "profile/AppData/LocalLow/Orvelle, Inc/Talverin/GeneratedAirports" / (stem + ending);
    }

    [[nodiscard]] std::string read_user_file(const std::string& stem) const {
        return tlvn_harness::read_file(user_file(stem));
    }

private:
    std::optional<tlvn_harness::TempFolder> root_;
    std::filesystem::path previous_folder_;
};

}  // namespace tlvn_link::airport_output::test
