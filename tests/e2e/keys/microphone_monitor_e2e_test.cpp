// The key-binding monitor of the real program: keys pressed on a private X
// display reach a WebSocket client as broadcasts, and "KeyBindReload" takes
// the keys of the rewritten config.json.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "harness/child_process.hpp"
#include "harness/serving.hpp"
#include "harness/temp_root.hpp"
#include "support/ws_client.hpp"
#include "x_display.hpp"

namespace tlvn_e2e::keys {
namespace {

const std::string mic_on = R"({"response":"MicState", "payload": {"microphone_state":"on"}})";
const std::string mic_off = R"({"response":"MicState", "payload": {"microphone_state":"off"}})";
const std::string toggle_on_top = R"({"response":"ToggleOnTop"})";

// Windows virtual-key codes of the letter keys are their upper-case letters.
constexpr std::int32_t vk_a = 'A', vk_b = 'B', vk_c = 'C', vk_d = 'D', vk_f = 'F';

class MicrophoneMonitorE2e : public ::testing::Test {
protected:
    void SetUp() override {
        const auto xvfb = find_on_path("Xvfb");
        xdotool_ = find_on_path("xdotool");
        if (!xvfb || !xdotool_) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        display_ = std::make_unique<XvfbDisplay>(*xvfb, root_.root() / "xvfb.txt", tlvn_harness::default_wait);
        ASSERT_FALSE(display_->name().empty())
            << "Xvfb did not start: " << tlvn_harness::read_file(root_.root() / "xvfb.txt");
    }

    void xdotool(const std::string& action, const std::string& key) {
        const auto code = run_xdotool(*xdotool_, display_->name(), {action, key}, tlvn_harness::default_wait);
        ASSERT_EQ(code, std::optional<int>(0)) << "xdotool " << action << " " << key;
    }

    // Holds the key until the text arrives (or the wait ends), then lets go.
    void expect_while_held(const std::string& key, const std::string& text) {
        xdotool("keydown", key);
        EXPECT_EQ(client_.receive_text(), std::optional<std::string>(text)) << program_->describe();
    }

    void start(const tlvn_harness::KeyCodes& keys) {
        tlvn_harness::LaunchOptions options = tlvn_harness::LaunchOptions::in(root_);
        options.display = display_->name();
        port_ = tlvn_harness::start_serving(program_, std::move(options),
                                            [&](std::uint16_t port) { root_.write_config(port, "airports.db", keys); });
        ASSERT_NE(port_, 0) << program_->describe();
        ASSERT_TRUE(tlvn_harness::connect_registered(client_, port_)) << client_.last_error();
    }

    tlvn_harness::TempRoot root_;
    std::optional<std::filesystem::path> xdotool_;
    std::unique_ptr<XvfbDisplay> display_;
    std::uint16_t port_ = 0;
    std::optional<tlvn_harness::TlvnLink> program_;
    WsClient client_;
};

TEST_F(MicrophoneMonitorE2e, PushToTalkAndToggleOnTopReachTheClient) {
    ASSERT_NO_FATAL_FAILURE(start({vk_a, vk_b, vk_c, vk_d, 0}));

    expect_while_held("a", mic_on);
    xdotool("keyup", "a");
    EXPECT_EQ(client_.receive_text(), std::optional<std::string>(mic_off)) << program_->describe();

    // Due once more than a second has passed since the monitor started.
    expect_while_held("c", toggle_on_top);
    xdotool("keyup", "c");
}

TEST_F(MicrophoneMonitorE2e, KeyBindReloadSwitchesToTheRewrittenKey) {
    ASSERT_NO_FATAL_FAILURE(start({vk_a, 0, 0, 0, 0}));
    expect_while_held("a", mic_on);
    xdotool("keyup", "a");
    ASSERT_EQ(client_.receive_text(), std::optional<std::string>(mic_off)) << program_->describe();

    root_.write_config(port_, "airports.db", {vk_f, 0, 0, 0, 0});
    ASSERT_TRUE(client_.send_text("KeyBindReload"));
    // Commands are handled in order: once "pong" is back the reload is requested.
    ASSERT_TRUE(client_.send_text("ping"));
    ASSERT_EQ(client_.receive_text(), std::optional<std::string>("pong"));

    expect_while_held("f", mic_on);
    xdotool("keyup", "f");
    EXPECT_EQ(client_.receive_text(), std::optional<std::string>(mic_off)) << program_->describe();

    // The old key is no longer watched.
    xdotool("keydown", "a");
    client_.expect_nothing_within(std::chrono::milliseconds(500));
    xdotool("keyup", "a");
}

}  // namespace
}  // namespace tlvn_e2e::keys
