// What each call must carry: the argument kinds of the stand-in protocol, in
// order. A call that does not match comes from a broken client.
#pragma once

#include <vector>

#include "standin_protocol.hpp"

namespace sim_standin {

bool matches_shape(simconnect_standin::protocol::Function function,
                   const std::vector<simconnect_standin::protocol::Value>& args);

}  // namespace sim_standin
