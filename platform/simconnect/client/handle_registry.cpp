#include "handle_registry.hpp"

#include <cstdint>
#include <map>
#include <mutex>

namespace simconnect_standin::client {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<Connection>> live;
    std::uintptr_t next = 1;
};

// Process-wide: handles outlive any one caller.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

void* register_connection(std::shared_ptr<Connection> connection) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    const auto id = r.next++;
    r.live.emplace(id, std::move(connection));
    return reinterpret_cast<void*>(id);
}

std::shared_ptr<Connection> find_connection(void* handle) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.live.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == r.live.end() ? nullptr : it->second;
}

std::shared_ptr<Connection> release_connection(void* handle) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.live.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == r.live.end()) return nullptr;
    auto connection = std::move(it->second);
    r.live.erase(it);
    return connection;
}

}  // namespace simconnect_standin::client
