/*
 * Checks that the X11 keyboard and the platform key reader report up when no key state can be had.
 * With an empty display name, or a display that no server answers, every sample code reads up;
 * codes that map to no key, including the int32 limits, read up too.
 */
#include <platform/keys/key_state.hpp>
#include <platform/keys/x11_keyboard.hpp>

#include <gtest/gtest.h>

#include <climits>

namespace platform::keys {
namespace {

constexpr std::int32_t sample_keys[] = {0x41, 0x30, 0x70, 0x20, 0x60, 0xA0, 0x0D, 0, -1, 0x5B, INT_MIN, INT_MAX};

class NoDisplay : public testing::TestWithParam<const char*> {};

TEST_P(NoDisplay, EveryKeyIsUp) {
    X11Keyboard keyboard(GetParam());
    for (const auto key : sample_keys) {
        EXPECT_EQ(keyboard.key_state(key), key_up) << key;
    }
}

// An empty DISPLAY, and a display that no server answers.
INSTANTIATE_TEST_SUITE_P(Names, NoDisplay, testing::Values("", ":4242"));

TEST(PlatformKeyReader, CodesWithoutAKeyAreUp) {
    PlatformKeyReader reader;
    for (const auto key : {0, -1, 0x07, 0x5B, 0xFF, 0x100, INT_MIN, INT_MAX}) {
        EXPECT_EQ(reader.key_state(key), key_up) << key;
    }
}

}  // namespace
}  // namespace platform::keys
