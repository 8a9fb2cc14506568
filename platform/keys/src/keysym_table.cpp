#include <platform/keys/keysym_table.hpp>

#include <X11/keysym.h>

#include <array>

namespace platform::keys {

namespace {

// A run of consecutive virtual-key codes that map onto consecutive keysyms.
// A code may appear in more than one row.
struct KeysymRun {
    std::int32_t first_key;
    std::int32_t last_key;
    std::uint32_t first_keysym;
};

constexpr KeysymRun single(std::int32_t key, std::uint32_t keysym) { return {key, key, keysym}; }

constexpr std::array keysym_runs{
    KeysymRun{0x41, 0x5A, XK_a},                                 // 'A'..'Z'
    KeysymRun{0x30, 0x39, XK_0},                                 // '0'..'9'
    KeysymRun{0x70, 0x87, XK_F1},                                // VK_F1..VK_F24
    KeysymRun{0x60, 0x69, XK_KP_0},                              // VK_NUMPAD0..VK_NUMPAD9
    KeysymRun{0x25, 0x28, XK_Left},                              // VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN
    single(0x08, XK_BackSpace),                                  // VK_BACK
    single(0x09, XK_Tab),                                        // VK_TAB
    single(0x0D, XK_Return),                                     // VK_RETURN
    single(0x0D, XK_KP_Enter),                                   // the keypad's enter is VK_RETURN too
    single(0x10, XK_Shift_L),                                    // VK_SHIFT
    single(0x10, XK_Shift_R),       single(0x11, XK_Control_L),  // VK_CONTROL
    single(0x11, XK_Control_R),     single(0x12, XK_Alt_L),      // VK_MENU
    single(0x12, XK_Alt_R),         single(0x1B, XK_Escape),     // VK_ESCAPE
    single(0x20, XK_space),                                      // VK_SPACE
    single(0x21, XK_Prior),                                      // VK_PRIOR (page up)
    single(0x22, XK_Next),                                       // VK_NEXT (page down)
    single(0x23, XK_End),                                        // VK_END
    single(0x24, XK_Home),                                       // VK_HOME
    single(0x2D, XK_Insert),                                     // VK_INSERT
    single(0x2E, XK_Delete),                                     // VK_DELETE
    single(0x6A, XK_KP_Multiply),                                // VK_MULTIPLY
    single(0x6B, XK_KP_Add),                                     // VK_ADD
    single(0x6C, XK_KP_Separator),                               // VK_SEPARATOR
    single(0x6D, XK_KP_Subtract),                                // VK_SUBTRACT
    single(0x6E, XK_KP_Decimal),                                 // VK_DECIMAL
    single(0x6F, XK_KP_Divide),                                  // VK_DIVIDE
    single(0xA0, XK_Shift_L),                                    // VK_LSHIFT
    single(0xA1, XK_Shift_R),                                    // VK_RSHIFT
    single(0xA2, XK_Control_L),                                  // VK_LCONTROL
    single(0xA3, XK_Control_R),                                  // VK_RCONTROL
    single(0xA4, XK_Alt_L),                                      // VK_LMENU
    single(0xA5, XK_Alt_R),                                      // VK_RMENU
};

}  // namespace

std::vector<std::uint32_t> keysyms_for_virtual_key(std::int32_t virtual_key) {
    std::vector<std::uint32_t> keysyms;
    for (const auto& run : keysym_runs) {
        if (virtual_key >= run.first_key && virtual_key <= run.last_key) {
            keysyms.push_back(run.first_keysym + static_cast<std::uint32_t>(virtual_key - run.first_key));
        }
    }
    return keysyms;
}

}  // namespace platform::keys
