// A start on the port that the previous run served until "Quit".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "harness/child_process.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"

namespace tlvn_e2e {
namespace {

// The program ends its side of a live connection first, so that connection
// lingers on the port after the exit; the next start must bind all the same.
TEST(RestartStart, StartsAgainOnItsPortRightAfterQuit) {
    tlvn_harness::TempRoot root;
    const tlvn_harness::WriteConfig write_config = [&](std::uint16_t port) { root.write_config(port); };
    std::optional<tlvn_harness::TlvnLink> program;
    const std::uint16_t port =
        tlvn_harness::start_serving(program, tlvn_harness::LaunchOptions::in(root), write_config);
    ASSERT_NE(port, 0) << program->describe();
    {
        WsClient client;
        ASSERT_TRUE(client.connect(port).accepted);
        ASSERT_TRUE(client.send_text("ping"));
        ASSERT_EQ(client.receive_text(), std::optional<std::string>("pong"));
        ASSERT_TRUE(client.send_text("Quit"));
        ASSERT_EQ(program->wait_for_exit(), 0) << program->describe();
    }

    // Named as it is: this start is about binding the port of the last run.
    EXPECT_EQ(tlvn_harness::start_serving(program, tlvn_harness::LaunchOptions::in(root), write_config, port), port)
        << program->describe();
    EXPECT_TRUE(program->running()) << program->describe();
}

}  // namespace
}  // namespace tlvn_e2e
