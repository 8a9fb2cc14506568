// What a start does to the log files of earlier runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "harness/child_process.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"

namespace tlvn_e2e {
namespace {

// Seeds the folder with a log record from a previous run and two rolled archives, starts the
// program until it listens, then checks that the old text is gone while each rolled file keeps its
// bytes.
TEST(LogStart, PreviousLogIsDeletedAndRolledFilesStay) {
    tlvn_harness::TempRoot root;
    const auto folder = root.user_folder();
    root.write_file(root.log_path(), "2024-01-01 00:00:00.000000000 [WARN ] <tlvn_link:1>:previous run\r\n");
    root.write_file(folder / "talverin.log.0.gz", "newer roll");
    root.write_file(folder / "talverin.log.1.gz", "older roll");

    std::optional<tlvn_harness::TlvnLink> program;
    ASSERT_NE(tlvn_harness::start_serving(program, tlvn_harness::LaunchOptions::in(root),
                                          [&](std::uint16_t port) { root.write_config(port); }),
              0)
        << program->describe();

    // The whole file is searched, since the new run may already have written its own records.
    EXPECT_EQ(tlvn_harness::read_file(root.log_path()).find("previous run"), std::string::npos);
    EXPECT_EQ(tlvn_harness::read_file(folder / "talverin.log.0.gz"), "newer roll");
    EXPECT_EQ(tlvn_harness::read_file(folder / "talverin.log.1.gz"), "older roll");
}

}  // namespace
}  // namespace tlvn_e2e
