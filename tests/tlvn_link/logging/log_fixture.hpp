// Sets the facility up against a fresh temporary folder and undoes it after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "harness/temp_folder.hpp"
#include "harness/read_file.hpp"

namespace tlvn_link::logging::test {

using tlvn_harness::read_file;

class LogFolder : public ::testing::Test {
protected:
    void SetUp() override { testing::reset(); }
    void TearDown() override { testing::reset(); }
    std::filesystem::path log_path() const { return folder_ / "talverin.log"; }
    void set_up_facility(std::uint64_t roll_size = default_roll_size) {
        auto result = logging::set_up(log_path(), {.roll_size = roll_size});
        ASSERT_TRUE(result.has_value()) << result.error();
    }

    tlvn_harness::TempFolder temp_{"tlvn_logging_"};
    // Not there yet: setting up the facility makes it.
    std::filesystem::path folder_ = temp_ / "logs";
};

}  // namespace tlvn_link::logging::test
