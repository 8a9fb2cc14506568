// The binding's public headers leave <SimConnect.h>, and with it <windows.h>,
// to the binding's own sources. Looked at before anything else is included.
#include "flightwire_sdk/simconnect/base.hpp"
#include "flightwire_sdk/simconnect/debug_text.hpp"
#include "flightwire_sdk/simconnect/error.hpp"
#include "flightwire_sdk/simconnect/notification.hpp"
#include "flightwire_sdk/simconnect/record_kind.hpp"

#if defined(TLVN_PLATFORM_SIMCONNECT_H) || defined(_WINDOWS_) || defined(_WINDOWS_H)
constexpr bool platform_headers_seen = true;
#else
constexpr bool platform_headers_seen = false;
#endif

#include <gtest/gtest.h>

namespace {

TEST(PublicHeaders, LeaveThePlatformHeadersOut) { EXPECT_FALSE(platform_headers_seen); }

}  // namespace
