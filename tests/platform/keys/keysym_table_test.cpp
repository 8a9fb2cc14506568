/*
 * Checks the table from virtual key codes to X11 keysyms with parameterized cases. Each case pairs
 * a code with the exact, ordered list that keysyms_for_virtual_key must return, and an empty list
 * means the code has no entry. One suite covers letters, digits, function keys, modifiers,
 * editing, arrow and keypad keys; the other covers codes just outside those ranges and the int32
 * extremes.
 */
#include <platform/keys/keysym_table.hpp>

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <climits>

namespace platform::keys {
namespace {

// One expected mapping. Vector equality makes order and count matter, so a two-sided modifier must
// list the left keysym before the right.
struct KeysymCase {
    std::int32_t virtual_key;
    std::vector<std::uint32_t> keysyms;
};

class KeysymTable : public testing::TestWithParam<KeysymCase> {};

TEST_P(KeysymTable, MapsVirtualKeyToKeysyms) {
    EXPECT_EQ(keysyms_for_virtual_key(GetParam().virtual_key), GetParam().keysyms);
}

// Besides single keys, 0x10, 0x11 and 0x12 each expect both sides, and 0x0D expects Return and
// keypad Enter. 0xA0 to 0xA5 each expect one side only.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeysymTable,
    testing::Values(KeysymCase{0x41, {XK_a}}, KeysymCase{0x4D, {XK_m}}, KeysymCase{0x5A, {XK_z}},
                    KeysymCase{0x30, {XK_0}}, KeysymCase{0x35, {XK_5}}, KeysymCase{0x39, {XK_9}},
                    KeysymCase{0x70, {XK_F1}}, KeysymCase{0x7B, {XK_F12}}, KeysymCase{0x87, {XK_F24}},
                    KeysymCase{0x10, {XK_Shift_L, XK_Shift_R}}, KeysymCase{0x11, {XK_Control_L, XK_Control_R}},
                    KeysymCase{0x12, {XK_Alt_L, XK_Alt_R}}, KeysymCase{0xA0, {XK_Shift_L}},
                    KeysymCase{0xA1, {XK_Shift_R}}, KeysymCase{0xA2, {XK_Control_L}}, KeysymCase{0xA3, {XK_Control_R}},
                    KeysymCase{0xA4, {XK_Alt_L}}, KeysymCase{0xA5, {XK_Alt_R}}, KeysymCase{0x20, {XK_space}},
                    KeysymCase{0x0D, {XK_Return, XK_KP_Enter}}, KeysymCase{0x09, {XK_Tab}},
                    KeysymCase{0x1B, {XK_Escape}}, KeysymCase{0x08, {XK_BackSpace}}, KeysymCase{0x25, {XK_Left}},
                    KeysymCase{0x26, {XK_Up}}, KeysymCase{0x27, {XK_Right}}, KeysymCase{0x28, {XK_Down}},
                    KeysymCase{0x2D, {XK_Insert}}, KeysymCase{0x2E, {XK_Delete}}, KeysymCase{0x24, {XK_Home}},
                    KeysymCase{0x23, {XK_End}}, KeysymCase{0x21, {XK_Prior}}, KeysymCase{0x22, {XK_Next}},
                    KeysymCase{0x60, {XK_KP_0}}, KeysymCase{0x61, {XK_KP_1}}, KeysymCase{0x69, {XK_KP_9}},
                    KeysymCase{0x6A, {XK_KP_Multiply}}, KeysymCase{0x6B, {XK_KP_Add}},
                    KeysymCase{0x6C, {XK_KP_Separator}}, KeysymCase{0x6D, {XK_KP_Subtract}},
                    KeysymCase{0x6E, {XK_KP_Decimal}}, KeysymCase{0x6F, {XK_KP_Divide}}));

// Codes next to known ranges must give an empty list rather than a neighbour's keysym: 0x88 right
// after F24's 0x87, 0x5B after Z's 0x5A, and 0x40 before A's 0x41. The same holds for negatives,
// 0x141 and the int32 limits.
INSTANTIATE_TEST_SUITE_P(Unknown, KeysymTable,
                         testing::Values(KeysymCase{0, {}}, KeysymCase{-1, {}}, KeysymCase{0x07, {}},
                                         KeysymCase{0x40, {}}, KeysymCase{0x5B, {}}, KeysymCase{0x88, {}},
                                         KeysymCase{0xFF, {}}, KeysymCase{0x141, {}}, KeysymCase{INT_MIN, {}},
                                         KeysymCase{INT_MAX, {}}));

}  // namespace
}  // namespace platform::keys
