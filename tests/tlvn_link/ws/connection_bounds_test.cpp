// Which waiting upgrade a new connection closes: the silent ones and the
// begun ones each have a bound of their own, and each closes its oldest.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "connection_bounds.hpp"

namespace tlvn_link::ws {
namespace {

// Waiting upgrades, each named by its arrival, and the names of those
// closed, in the order closed.
class Upgrades {
public:
    Upgrades(std::size_t silent_bound, std::size_t begun_bound)
        : bounds_(ConnectionBounds::create(ConnectionRules{
              .connection_bound = 100, .silent_upgrade_bound = silent_bound, .begun_upgrade_bound = begun_bound})) {}

    // A new connection, silent.
    std::size_t arrive() {
        const std::size_t name = waiting_.size();
        waiting_.emplace_back(bounds_->begin_upgrade([this, name] { closed_.push_back(name); }));
        return name;
    }
    void begin(std::size_t name) { waiting_[name]->request_begun(); }
    void end(std::size_t name) { waiting_[name].reset(); }

    [[nodiscard]] const std::vector<std::size_t>& closed() const { return closed_; }

private:
    std::shared_ptr<ConnectionBounds> bounds_;
    std::vector<std::optional<ConnectionBounds::PendingUpgrade>> waiting_;
    std::vector<std::size_t> closed_;
};

TEST(ConnectionBounds, ANewConnectionClosesTheOldestSilentOneEvenWhenOneThatBeganIsOlder) {
    Upgrades upgrades(2, 2);
    const std::size_t host = upgrades.arrive();
    upgrades.begin(host);
    for (int i = 0; i < 4; ++i) (void)upgrades.arrive();
    EXPECT_EQ(upgrades.closed(), (std::vector<std::size_t>{1, 2}));
}

TEST(ConnectionBounds, ARequestThatBeginsPastTheBoundClosesTheOldestBegunOne) {
    Upgrades upgrades(8, 2);
    for (int i = 0; i < 4; ++i) (void)upgrades.arrive();
    upgrades.begin(2);
    upgrades.begin(0);
    EXPECT_TRUE(upgrades.closed().empty()) << "at the bound, not past it";
    upgrades.begin(3);
    EXPECT_EQ(upgrades.closed(), (std::vector<std::size_t>{0})) << "the oldest by arrival, not by its first bytes";
    upgrades.begin(1);
    EXPECT_EQ(upgrades.closed(), (std::vector<std::size_t>{0, 2})) << "silent ones still waiting were never counted";
}

TEST(ConnectionBounds, AnUpgradeThatEndedOrBeganMakesRoomAmongTheSilentOnes) {
    Upgrades upgrades(2, 2);
    const std::size_t ended = upgrades.arrive();
    const std::size_t began = upgrades.arrive();
    upgrades.end(ended);
    upgrades.begin(began);
    (void)upgrades.arrive();
    (void)upgrades.arrive();
    EXPECT_TRUE(upgrades.closed().empty());
    (void)upgrades.arrive();
    EXPECT_EQ(upgrades.closed(), (std::vector<std::size_t>{2}));
}

TEST(ConnectionBounds, OneClosedAsTheOldestStaysClosedWhenItsRequestBegins) {
    Upgrades upgrades(1, 1);
    const std::size_t begun = upgrades.arrive();
    upgrades.begin(begun);
    const std::size_t late = upgrades.arrive();
    (void)upgrades.arrive();
    ASSERT_EQ(upgrades.closed(), (std::vector<std::size_t>{late}));
    upgrades.begin(late);
    EXPECT_EQ(upgrades.closed(), (std::vector<std::size_t>{late})) << "the closed one took a begun place";
    upgrades.end(late);
    upgrades.end(begun);
    (void)upgrades.arrive();
    EXPECT_EQ(upgrades.closed(), (std::vector<std::size_t>{late, 2})) << "the newer silent one still counts";
}

}  // namespace
}  // namespace tlvn_link::ws
