#include "connection_bounds.hpp"

#include <utility>

namespace tlvn_link::ws {

ConnectionBounds::Place::~Place() {
    if (!bounds_) return;
    std::lock_guard lock(bounds_->mutex_);
    --bounds_->open_;
}

ConnectionBounds::PendingUpgrade::~PendingUpgrade() {
    if (!bounds_) return;
    std::lock_guard lock(bounds_->mutex_);
    bounds_->pending_.erase(id_);
}

std::optional<ConnectionBounds::Place> ConnectionBounds::admit() {
    {
        std::lock_guard lock(mutex_);
        if (open_ >= connection_bound_) return std::nullopt;
        ++open_;
    }
    return Place(shared_from_this());
}

ConnectionBounds::PendingUpgrade ConnectionBounds::begin_upgrade(std::function<void()> close) {
    std::function<void()> close_oldest;
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!pending_.empty() && pending_.size() >= pending_upgrade_bound_) {
            close_oldest = std::move(pending_.begin()->second);
            pending_.erase(pending_.begin());
        }
        id = next_upgrade_++;
        pending_.emplace(id, std::move(close));
    }
    if (close_oldest) close_oldest();
    return PendingUpgrade(shared_from_this(), id);
}

}  // namespace tlvn_link::ws
