// The test builds of the program that whole-process tests start in place of
// tlvn_link (LaunchOptions::binary).
#pragma once

#include <filesystem>

namespace tlvn_e2e {

// The program with a monitor that a test can hold (held_monitor.cpp).
[[nodiscard]] std::filesystem::path held_monitor_binary();

}  // namespace tlvn_e2e
