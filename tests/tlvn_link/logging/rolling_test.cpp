#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "log_fixture.hpp"
#include "tlvn_test/log_files.hpp"

namespace tlvn_link::logging::test {
namespace {

using namespace std::chrono_literals;
using tlvn_test::gunzip;
using tlvn_test::waiting_rolls;

// Generous: only a guard against a roll that never gets there.
constexpr auto roll_guard = 60s;

constexpr std::uint64_t roll_size = 300;

// Logs numbered records until the file rolls; returns the file's contents
// just before the record that crossed the size. The fresh file starts empty.
std::string log_until_rolled(const std::filesystem::path& log, const std::string& label) {
    std::string before;
    for (int i = 0; i < 100; ++i) {
        before = read_file(log);
        TLVN_WARN("tlvn_link::ws", "{} {}", label, i);
        if (read_file(log).size() < before.size()) break;
    }
    return before;
}

using Rolling = LogFolder;

TEST_F(Rolling, FileRollsIntoGzipOnceItHoldsMoreThanTheRollSize) {
    set_up_facility(roll_size);
    const auto newest = folder_ / "talverin.log.0.gz";
    const auto older = folder_ / "talverin.log.1.gz";

    TLVN_WARN("tlvn_link::ws", "first");
    log_until_rolled(log_path(), "record number");
    testing::wait_for_rolls();
    ASSERT_TRUE(std::filesystem::exists(newest));
    // The crossing record stays in the rolled file; a fresh log file is open
    // at once, and the rolled file is gone once compressed.
    EXPECT_EQ(read_file(log_path()), "");
    EXPECT_TRUE(waiting_rolls(log_path()).empty());
    const auto first_roll = gunzip(newest);
    ASSERT_TRUE(first_roll.has_value());
    EXPECT_GT(first_roll->size(), roll_size);
    EXPECT_NE(first_roll->find(">:first\r\n"), std::string::npos);

    TLVN_WARN("tlvn_link::ws", "after the roll");
    const auto fresh = read_file(log_path());
    EXPECT_NE(fresh.find(">:after the roll\r\n"), std::string::npos);
    EXPECT_EQ(fresh.find("first"), std::string::npos);

    // The second roll shifts the first one to index 1.
    const std::string before_second = log_until_rolled(log_path(), "second round");
    testing::wait_for_rolls();
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_EQ(gunzip(older), first_roll);
    const auto second_roll = gunzip(newest);
    ASSERT_TRUE(second_roll.has_value());
    EXPECT_EQ(second_roll->substr(0, before_second.size()), before_second);
    EXPECT_NE(second_roll->find(">:after the roll\r\n"), std::string::npos);
}

TEST_F(Rolling, AppendsToAnExistingFileAndCountsItsLength) {
    std::filesystem::create_directories(folder_);
    const std::string earlier(roll_size, 'x');
    { std::ofstream(log_path(), std::ios::binary) << earlier; }
    set_up_facility(roll_size);
    TLVN_WARN("tlvn_link::ws", "one more");
    testing::wait_for_rolls();
    const auto rolled = gunzip(folder_ / "talverin.log.0.gz");
    ASSERT_TRUE(rolled.has_value());
    EXPECT_EQ(rolled->substr(0, earlier.size()), earlier);
    EXPECT_NE(rolled->find(">:one more\r\n"), std::string::npos);
}

// Both rolled names taken by non-empty folders: the compressed file cannot
// be moved in. The failure is reported, the rolled files wait whole, in
// order, and logging goes on; once the names are free, the next roll stores
// them all in turn.
TEST_F(Rolling, FailedRollKeepsTheFileAndLoggingGoesOn) {
    const std::array<std::filesystem::path, 2> taken{folder_ / "talverin.log.0.gz", folder_ / "talverin.log.1.gz"};
    for (const auto& name : taken) std::filesystem::create_directories(name / "taken");
    set_up_facility(roll_size);
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 20; ++i) TLVN_WARN("tlvn_link::ws", "record number {}", i);
    testing::wait_for_rolls();
    const auto reports = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(reports.find("cannot rename"), std::string::npos) << reports;
    std::string kept;
    const auto waiting = waiting_rolls(log_path());
    EXPECT_GE(waiting.size(), 2u);
    for (const auto& rolled : waiting) kept += read_file(rolled);
    kept += read_file(log_path());
    std::size_t from = 0;
    for (int i = 0; i < 20; ++i) {
        const auto at = kept.find(">:record number " + std::to_string(i) + "\r\n", from);
        ASSERT_NE(at, std::string::npos) << i << "\n" << kept;
        from = at;
    }

    for (const auto& name : taken) std::filesystem::remove_all(name);
    const std::string last_waiting = read_file(waiting.back());
    const std::string before = log_until_rolled(log_path(), "once the names are free");
    testing::wait_for_rolls();
    EXPECT_TRUE(waiting_rolls(log_path()).empty());
    EXPECT_EQ(gunzip(taken[1]), last_waiting);
    const auto newest = gunzip(taken[0]);
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(newest->substr(0, before.size()), before);
}

// Holds the roll thread inside each roll, once the rolled file is compressed
// into its temporary, until the test lets it go.
struct RollGate {
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool let_go = false;

    void pass() {
        std::unique_lock lock(mutex);
        ++entered;
        changed.notify_all();
        changed.wait(lock, [this] { return let_go; });
    }
    bool wait_until_entered() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, roll_guard, [this] { return entered > 0; });
    }
    void release() {
        std::lock_guard lock(mutex);
        let_go = true;
        changed.notify_all();
    }
};

class HeldRoll : public LogFolder {
protected:
    void set_up_held() {
        auto result = logging::set_up(
            log_path(), {.roll_size = roll_size, .before_rolled_files_move = [gate = gate_] { gate->pass(); }});
        ASSERT_TRUE(result.has_value()) << result.error();
    }
    // The roll thread, and with it a logging thread that waits for it, must
    // be let go before the facility is undone.
    void TearDown() override {
        gate_->release();
        if (logging_.valid()) logging_.wait();
        LogFolder::TearDown();
    }

    // Logging runs on a thread of its own: were a record's write to wait for
    // the held roll, the test would see it not return. What body returns
    // comes back from logged().
    void log_on_a_thread(std::function<std::string()> body) {
        logging_ = std::async(std::launch::async, std::move(body));
    }
    std::optional<std::string> logged() {
        if (logging_.wait_for(roll_guard) != std::future_status::ready) return std::nullopt;
        return logging_.get();
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        return found;
    }

    std::shared_ptr<RollGate> gate_ = std::make_shared<RollGate>();
    std::future<std::string> logging_;
};

TEST_F(HeldRoll, RecordsAreWrittenWhileARollIsUnderWay) {
    set_up_held();
    log_on_a_thread([this] {
        std::string before = log_until_rolled(log_path(), "before the roll");
        // Fewer than the roll size takes.
        for (int i = 0; i < 3; ++i) TLVN_WARN("tlvn_link::ws", "during the roll {}", i);
        return before;
    });
    ASSERT_TRUE(gate_->wait_until_entered());
    const std::optional<std::string> rolled_before = logged();
    ASSERT_TRUE(rolled_before.has_value()) << "a record waited for the roll";

    // Under way: the rolled file waits whole under a name of its own, its
    // compressed form in a temporary; nothing has moved under the rolled
    // names.
    const auto waiting = waiting_rolls(log_path());
    ASSERT_EQ(waiting.size(), 1u);
    const std::string rolled = read_file(waiting[0]);
    EXPECT_EQ(rolled.substr(0, rolled_before->size()), *rolled_before);
    EXPECT_GT(rolled.size(), rolled_before->size());
    const auto listed = names();
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "talverin.log.0.gz"), 0);
    EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                            [](const std::string& name) {
                                return name.starts_with("talverin.log.0.gz.") && name.ends_with(".tmp");
                            }),
              1);
    const std::string fresh = read_file(log_path());
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(fresh.find(">:during the roll " + std::to_string(i) + "\r\n"), std::string::npos) << fresh;

    gate_->release();
    testing::wait_for_rolls();
    EXPECT_EQ(gunzip(folder_ / "talverin.log.0.gz"), rolled);
    EXPECT_TRUE(waiting_rolls(log_path()).empty());
    EXPECT_EQ(names().size(), 2u) << "the log file and its roll, nothing else";
}

// A second roll while the first is held: each is stored in its turn, so the
// newer content ends in "<log>.0.gz" and the older in "<log>.1.gz".
TEST_F(HeldRoll, RollsAreStoredInTheOrderTheyRolled) {
    std::filesystem::create_directories(folder_);
    { std::ofstream(folder_ / "talverin.log.0.gz", std::ios::binary) << "an earlier run"; }
    set_up_held();
    log_on_a_thread([this] {
        log_until_rolled(log_path(), "first roll");
        log_until_rolled(log_path(), "second roll");
        return std::string();
    });
    ASSERT_TRUE(gate_->wait_until_entered());
    ASSERT_TRUE(logged().has_value()) << "a record waited for the roll";
    const auto waiting = waiting_rolls(log_path());
    ASSERT_EQ(waiting.size(), 2u);
    const std::string first = read_file(waiting[0]);
    const std::string second = read_file(waiting[1]);
    EXPECT_NE(first.find(">:first roll 0\r\n"), std::string::npos);
    EXPECT_NE(second.find(">:second roll 0\r\n"), std::string::npos);
    // Nothing moved yet under the rolled names.
    EXPECT_EQ(read_file(folder_ / "talverin.log.0.gz"), "an earlier run");

    gate_->release();
    testing::wait_for_rolls();
    EXPECT_EQ(gunzip(folder_ / "talverin.log.1.gz"), first);
    EXPECT_EQ(gunzip(folder_ / "talverin.log.0.gz"), second);
    EXPECT_TRUE(waiting_rolls(log_path()).empty());
}

}  // namespace
}  // namespace tlvn_link::logging::test
