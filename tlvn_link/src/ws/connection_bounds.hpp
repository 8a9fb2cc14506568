// The bounds that all connections of one server share: how many may be open
// at once, and how many may be waiting for their upgrade. Used from any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tlvn_link::ws {

class ConnectionBounds : public std::enable_shared_from_this<ConnectionBounds> {
public:
    // One open connection's share of the bound, given back when destroyed.
    class Place {
    public:
        Place(Place&& other) noexcept = default;
        Place& operator=(Place&& other) noexcept = default;
        Place(const Place&) = delete;
        Place& operator=(const Place&) = delete;
        ~Place();

    private:
        friend class ConnectionBounds;
        explicit Place(std::shared_ptr<ConnectionBounds> bounds) : bounds_(std::move(bounds)) {}
        std::shared_ptr<ConnectionBounds> bounds_;
    };

    // One connection waiting for its upgrade, until destroyed or closed as
    // the oldest.
    class PendingUpgrade {
    public:
        PendingUpgrade(PendingUpgrade&& other) noexcept = default;
        PendingUpgrade& operator=(PendingUpgrade&& other) noexcept = default;
        PendingUpgrade(const PendingUpgrade&) = delete;
        PendingUpgrade& operator=(const PendingUpgrade&) = delete;
        ~PendingUpgrade();

    private:
        friend class ConnectionBounds;
        PendingUpgrade(std::shared_ptr<ConnectionBounds> bounds, std::uint64_t id)
            : bounds_(std::move(bounds)), id_(id) {}
        std::shared_ptr<ConnectionBounds> bounds_;
        std::uint64_t id_ = 0;
    };

    static std::shared_ptr<ConnectionBounds> create(std::size_t connection_bound, std::size_t pending_upgrade_bound) {
        return std::shared_ptr<ConnectionBounds>(new ConnectionBounds(connection_bound, pending_upgrade_bound));
    }

    // A place for a new connection, or nothing when the bound is reached.
    [[nodiscard]] std::optional<Place> admit();

    // Counts a connection as waiting for its upgrade. When as many as the
    // bound already wait, the oldest of them stops counting and its close
    // runs, here, outside the lock; close must not wait for anything.
    [[nodiscard]] PendingUpgrade begin_upgrade(std::function<void()> close);

private:
    ConnectionBounds(std::size_t connection_bound, std::size_t pending_upgrade_bound)
        : connection_bound_(connection_bound), pending_upgrade_bound_(pending_upgrade_bound) {}

    const std::size_t connection_bound_;
    const std::size_t pending_upgrade_bound_;
    std::mutex mutex_;
    std::size_t open_ = 0;
    // Keyed by arrival, so the first is the oldest.
    std::map<std::uint64_t, std::function<void()>> pending_;
    std::uint64_t next_upgrade_ = 0;
};

}  // namespace tlvn_link::ws
