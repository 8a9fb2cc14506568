#include "tlvn_link/ws/client_map.hpp"

#include <functional>
#include <random>

namespace tlvn_link::ws {
namespace {

std::size_t process_hash_key() {
    static const std::size_t key = [] {
        std::random_device device;
        return (static_cast<std::size_t>(device()) << 32) ^ device();
    }();
    return key;
}

}  // namespace

std::size_t ClientIdHash::operator()(const std::string& id) const noexcept {
    const std::size_t h = std::hash<std::string>{}(id);
    return h ^ (process_hash_key() + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

boost::asio::awaitable<ClientMap::Locked> ClientMap::lock() {
    AsyncMutex::Guard guard = co_await mutex_.lock();
    co_return Locked(std::move(guard), clients_);
}

ClientMap::Locked ClientMap::lock_blocking() { return Locked(mutex_.lock_blocking(), clients_); }

void ClientMap::send(std::string_view text) { broadcast_blocking(*this, text); }

void broadcast_locked(Clients& clients, std::string_view text) {
    for (const auto& [id, client] : clients)
        if (client.sender) (void)client.sender->send(text);
}

void broadcast_blocking(ClientMap& client_map, std::string_view text) {
    ClientMap::Locked clients = client_map.lock_blocking();
    broadcast_locked(*clients, text);
}

void reply_locked(Clients& clients, const std::string& client_id, std::string_view text) {
    const auto entry = clients.find(client_id);
    if (entry != clients.end() && entry->second.sender) (void)entry->second.sender->send(text);
}

}  // namespace tlvn_link::ws
