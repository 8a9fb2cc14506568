// A start on the port that the previous run served until "Quit".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "support/child_process.hpp"
#include "support/ports.hpp"
#include "support/temp_root.hpp"
#include "support/ws_client.hpp"

namespace tlvn_e2e {
namespace {

// The program ends its side of a live connection first, so that connection
// lingers on the port after the exit; the next start must bind all the same.
TEST(RestartStart, StartsAgainOnItsPortRightAfterQuit) {
    TempRoot root;
    const std::uint16_t port = free_tcp_port();
    root.write_config(port);
    {
        TlvnLink first(LaunchOptions::in(root));
        ASSERT_TRUE(first.wait_until_accepting(port)) << first.describe();
        WsClient client;
        ASSERT_TRUE(client.connect(port).accepted);
        ASSERT_TRUE(client.send_text("ping"));
        ASSERT_EQ(client.receive_text(), std::optional<std::string>("pong"));
        ASSERT_TRUE(client.send_text("Quit"));
        ASSERT_EQ(first.wait_for_exit(), 0) << first.describe();
    }

    TlvnLink second(LaunchOptions::in(root));
    EXPECT_TRUE(second.wait_until_accepting(port)) << second.describe();
    EXPECT_TRUE(second.running()) << second.describe();
}

}  // namespace
}  // namespace tlvn_e2e
