/*
 * Returns the held-monitor build's path, taken from TLVN_LINK_HELD_MONITOR_BINARY.
 */
#include "support/test_builds.hpp"

namespace tlvn_e2e {

std::filesystem::path held_monitor_binary() { return TLVN_LINK_HELD_MONITOR_BINARY; }

}  // namespace tlvn_e2e
