// The client registry shared by the connection tasks, the command handler
// and the two broadcasting threads, which see it as their broadcast sink.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <boost/asio/awaitable.hpp>

#include "tlvn_link/broadcast/broadcast_sink.hpp"
#include "tlvn_link/ws/async_mutex.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"

namespace tlvn_link::ws {

struct Client {
    std::string id;
    std::optional<Sender> sender;
};

// String hash keyed with random bits drawn once per process.
struct ClientIdHash {
    std::size_t operator()(const std::string& id) const noexcept;
};

using Clients = std::unordered_map<std::string, Client, ClientIdHash>;

class ClientMap final : public broadcast::BroadcastSink {
public:
    // The map while the lock is held; the lock goes with this value.
    class Locked {
    public:
        Locked(AsyncMutex::Guard guard, Clients& clients) : guard_(std::move(guard)), clients_(&clients) {}
        Clients& operator*() const noexcept { return *clients_; }
        Clients* operator->() const noexcept { return clients_; }

    private:
        AsyncMutex::Guard guard_;
        Clients* clients_;
    };

    static std::shared_ptr<ClientMap> create() { return std::make_shared<ClientMap>(); }

    boost::asio::awaitable<Locked> lock();
    Locked lock_blocking();

    // broadcast_blocking on this map.
    void send(std::string_view text) override;

private:
    AsyncMutex mutex_;
    Clients clients_;
};

// Queues a copy of text on every client with a sender; failed queuing is
// ignored. The caller holds the lock.
void broadcast_locked(Clients& clients, std::string_view text);

// The whole broadcast from a plain thread: lock with a blocking wait, queue,
// unlock. Needs no runtime thread.
void broadcast_blocking(ClientMap& client_map, std::string_view text);

// Queues text for the entry of client_id, if it is there. The caller holds
// the lock.
void reply_locked(Clients& clients, const std::string& client_id, std::string_view text);

}  // namespace tlvn_link::ws
