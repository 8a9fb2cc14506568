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
    (begun_ ? bounds_->begun_ : bounds_->silent_).erase(key_);
}

void ConnectionBounds::PendingUpgrade::request_begun() {
    if (!bounds_ || begun_) return;
    std::function<void()> close_oldest;
    {
        std::lock_guard lock(bounds_->mutex_);
        auto waiting = bounds_->silent_.extract(key_);
        if (waiting.empty()) return;
        close_oldest = ConnectionBounds::make_room(bounds_->begun_, bounds_->begun_upgrade_bound_);
        bounds_->begun_.insert(std::move(waiting));
        begun_ = true;
    }
    if (close_oldest) close_oldest();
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
    std::uint64_t key = 0;
    {
        std::lock_guard lock(mutex_);
        close_oldest = make_room(silent_, silent_upgrade_bound_);
        key = next_key_++;
        silent_.emplace(key, std::move(close));
    }
    if (close_oldest) close_oldest();
    return PendingUpgrade(shared_from_this(), key);
}

std::function<void()> ConnectionBounds::make_room(Waiting& waiting, std::size_t bound) {
    if (waiting.empty() || waiting.size() < bound) return nullptr;
    std::function<void()> close_oldest = std::move(waiting.begin()->second);
    waiting.erase(waiting.begin());
    return close_oldest;
}

}  // namespace tlvn_link::ws
