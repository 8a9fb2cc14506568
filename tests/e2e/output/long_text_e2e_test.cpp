// A client text of many megabytes reaches the log and standard output cut,
// also where it comes back inside the JSON reader's error text.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "harness/child_process.hpp"
#include "harness/log_file.hpp"
#include "harness/ports.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"

namespace tlvn_e2e {
namespace {

constexpr std::uintmax_t little = 16 * 1024;

std::uintmax_t size_of(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

TEST(LongText, AFifteenMegabyteStringValueInACommandAddsLittleToTheLog) {
    tlvn_harness::TempRoot root;
    const std::uint16_t port = tlvn_harness::free_tcp_port();
    root.write_config(port);
    tlvn_harness::TlvnLink program(tlvn_harness::LaunchOptions::in(root));
    ASSERT_TRUE(program.wait_until_accepting(port)) << program.describe();
    WsClient client;
    ASSERT_TRUE(client.connect(port).accepted);

    const std::string command = R"({"command":"set_frequency","frequency":")" + std::string(15'000'000, '7') + R"("})";
    const std::uintmax_t log_before = size_of(root.log_path());
    ASSERT_TRUE(client.send_text(command));
    // The monitor has written its record by the time the reply goes out.
    EXPECT_EQ(client.receive_text(), "{}");
    EXPECT_LT(size_of(root.log_path()) - log_before, little);
    const auto records = tlvn_harness::records_containing(root.log_path(), "DbMonitor, command does not read: ");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].find("... (" + std::to_string(command.size()) + " bytes)"), std::string::npos);

    ASSERT_TRUE(client.send_text("Quit"));
    EXPECT_EQ(program.wait_for_exit(), 0);
    EXPECT_LT(size_of(root.root() / "stdout.txt"), little);
}

}  // namespace
}  // namespace tlvn_e2e
