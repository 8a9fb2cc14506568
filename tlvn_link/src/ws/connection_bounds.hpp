// The bounds that all connections of one server share: how many may be open
// at once, and how many may be waiting for their upgrade, those that have
// sent nothing yet apart from those whose request has begun to arrive. Used
// from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "tlvn_link/ws/connection_rules.hpp"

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
    // the oldest of its kind.
    class PendingUpgrade {
    public:
        PendingUpgrade(PendingUpgrade&& other) noexcept = default;
        PendingUpgrade& operator=(PendingUpgrade&& other) noexcept = default;
        PendingUpgrade(const PendingUpgrade&) = delete;
        PendingUpgrade& operator=(const PendingUpgrade&) = delete;
        ~PendingUpgrade();

        // The peer has sent the first bytes of its request: from now on the
        // connection counts among the begun upgrades. When as many as their
        // bound already count there, the oldest of them stops counting and
        // its close runs, here, outside the lock. Nothing happens for one
        // already closed as the oldest.
        void request_begun();

    private:
        friend class ConnectionBounds;
        PendingUpgrade(std::shared_ptr<ConnectionBounds> bounds, std::uint64_t key)
            : bounds_(std::move(bounds)), key_(key) {}
        std::shared_ptr<ConnectionBounds> bounds_;
        std::uint64_t key_ = 0;
        bool begun_ = false;
    };

    // The connection bound and both upgrade bounds of the rules.
    static std::shared_ptr<ConnectionBounds> create(const ConnectionRules& rules) {
        return std::shared_ptr<ConnectionBounds>(new ConnectionBounds(rules));
    }

    // A place for a new connection, or nothing when the bound is reached.
    [[nodiscard]] std::optional<Place> admit();

    // Counts a connection as waiting for its upgrade, having sent nothing.
    // When as many as the bound of those already wait, the oldest of them
    // stops counting and its close runs, here, outside the lock; close must
    // not wait for anything.
    [[nodiscard]] PendingUpgrade begin_upgrade(std::function<void()> close);

private:
    // Waiting upgrades of one kind, keyed by arrival, so that the first is
    // the oldest.
    using Waiting = std::map<std::uint64_t, std::function<void()>>;

    explicit ConnectionBounds(const ConnectionRules& rules)
        : connection_bound_(rules.connection_bound),
          silent_upgrade_bound_(rules.silent_upgrade_bound),
          begun_upgrade_bound_(rules.begun_upgrade_bound) {}

    // When the bound is reached, takes the oldest out and hands out its
    // close. The caller holds the mutex.
    static std::function<void()> make_room(Waiting& waiting, std::size_t bound);

    const std::size_t connection_bound_;
    const std::size_t silent_upgrade_bound_;
    const std::size_t begun_upgrade_bound_;
    std::mutex mutex_;
    std::size_t open_ = 0;
    Waiting silent_;
    Waiting begun_;
    std::uint64_t next_key_ = 0;
};

}  // namespace tlvn_link::ws
