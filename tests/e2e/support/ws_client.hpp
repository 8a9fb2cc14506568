// The harness's WebSocket client as the whole-process tests use it: a message
// a test did not expect (a binary one where it asked for a text, any within a
// window that was to stay quiet) fails the test.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "harness/ws_client.hpp"

namespace tlvn_e2e {

class WsClient : public tlvn_harness::BasicWsClient {
protected:
    void unexpected(const std::string& what) override { ADD_FAILURE() << what; }
};

}  // namespace tlvn_e2e
