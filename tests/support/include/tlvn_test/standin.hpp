// A simulator stand-in in the test process: started, and named in the
// environment where the client library looks for its simulator.
#pragma once

#include <stdlib.h>

#include "sim_standin/server.hpp"
#include "standin_protocol.hpp"

namespace tlvn_test {

inline void start_standin(sim_standin::Server& server) {
    server.start();
    ::setenv(simconnect_standin::protocol::address_variable, server.address().c_str(), 1);
}

}  // namespace tlvn_test
