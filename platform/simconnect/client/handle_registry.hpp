// The live handles of the process. A handle is an opaque number that is never
// reused, so a stale or forged handle finds nothing instead of freed memory.
#pragma once

#include <memory>

#include "connection.hpp"

namespace simconnect_standin::client {

void* register_connection(std::shared_ptr<Connection> connection);
// Null for a handle that is not live.
std::shared_ptr<Connection> find_connection(void* handle);
// Takes the handle out of the registry; null when it was not live.
std::shared_ptr<Connection> release_connection(void* handle);

}  // namespace simconnect_standin::client
