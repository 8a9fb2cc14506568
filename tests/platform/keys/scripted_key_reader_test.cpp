/*
 * Tests the scripted key reader. Keys read up until pressed and up again after release, every
 * key_state call is logged in order until clear_reads, and is_down looks only at the sign of the
 * 16-bit state.
 */
#include <platform/keys/scripted_key_reader.hpp>

#include <gtest/gtest.h>

namespace platform::keys {
namespace {

TEST(ScriptedKeyReader, KeysAreUpUntilPressed) {
    ScriptedKeyReader reader;
    EXPECT_EQ(reader.key_state(0x41), key_up);
    reader.press(0x41);
    EXPECT_EQ(reader.key_state(0x41), key_down);
    EXPECT_TRUE(is_down(reader.key_state(0x41)));
    EXPECT_EQ(reader.key_state(0x42), key_up);
    reader.release(0x41);
    EXPECT_EQ(reader.key_state(0x41), key_up);
}

TEST(ScriptedKeyReader, RecordsEveryRead) {
    ScriptedKeyReader reader;
    reader.key_state(0x41);
    reader.key_state(0x20);
    reader.key_state(0x41);
    EXPECT_EQ(reader.reads(), (std::vector<std::int32_t>{0x41, 0x20, 0x41}));
    reader.clear_reads();
    EXPECT_TRUE(reader.reads().empty());
}

TEST(KeyState, OnlyTheSignMeansDown) {
    EXPECT_TRUE(is_down(key_down));
    // 0x8001 has the sign bit set, so it counts as down; 1 has only a low bit set and counts as
    // up.
    EXPECT_TRUE(is_down(static_cast<std::int16_t>(0x8001)));
    EXPECT_FALSE(is_down(key_up));
    EXPECT_FALSE(is_down(1));
}

}  // namespace
}  // namespace platform::keys
