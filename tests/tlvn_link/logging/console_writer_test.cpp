// The bounded writer of standard output against an output that the test holds
// still, as a host that stops reading would.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "console_writer.hpp"
#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::logging::test {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::string>;

// Generous: only a guard against a writer that never gets there.
constexpr auto guard = 60s;

// What the output was given; until let go, the writer stays inside the first
// call that reaches it.
struct OutputState {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool let_go = false;
    Texts written;

    void wait_until_entered() {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, guard, [this] { return entered; }));
    }
    void release() {
        std::lock_guard lock(mutex);
        let_go = true;
        changed.notify_all();
    }
    // The next call that reaches the output stays there until released.
    void hold_again() {
        std::lock_guard lock(mutex);
        entered = false;
        let_go = false;
    }
    Texts taken() {
        std::lock_guard lock(mutex);
        return written;
    }
};

// Lets the output go however the test ends, so that the writer, destroyed
// after it, can end its thread.
struct ReleasedAtTheEnd {
    OutputState& state;
    ~ReleasedAtTheEnd() { state.release(); }
};

class HeldOutput final : public ConsoleWriter::Output {
public:
    explicit HeldOutput(std::shared_ptr<OutputState> state) : state_(std::move(state)) {}

    void record(const spdlog::details::log_msg& message) override {
        keep(fmt::format("<{}:{}>:{}", message.source.filename, message.source.line,
                         std::string_view(message.payload.data(), message.payload.size())));
    }
    void line(std::string_view text) override { keep(std::string(text)); }

private:
    void keep(std::string text) {
        std::unique_lock lock(state_->mutex);
        state_->entered = true;
        state_->changed.notify_all();
        state_->changed.wait(lock, [this] { return state_->let_go; });
        state_->written.push_back(std::move(text));
    }

    std::shared_ptr<OutputState> state_;
};

std::string numbered(int n) { return fmt::format("line {:04} {}\n", n, std::string(100, 'q')); }

TEST(ConsoleWriter, DropsWhatDoesNotFitAndSaysHowManyOnceTheOutputTakesAgain) {
    constexpr std::size_t bound = 8 * 1024;
    auto state = std::make_shared<OutputState>();
    ConsoleWriter writer(std::make_unique<HeldOutput>(state), bound);
    const ReleasedAtTheEnd released{*state};

    ASSERT_TRUE(writer.push_line("first\n"));
    state->wait_until_entered();
    // The output takes nothing: the queue fills up to its bound, and no push
    // waits for the output meanwhile.
    int queued = 0;
    while (queued < 10'000 && writer.push_line(numbered(queued))) ++queued;
    ASSERT_GT(queued, 0);
    ASSERT_LT(queued, static_cast<int>(bound / numbered(0).size()) + 1) << "the bound was not kept";
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(writer.push_line("dropped as well\n"));
    EXPECT_FALSE(writer.drain_for(10ms)) << "nothing was written while the output took nothing";

    state->release();
    ASSERT_TRUE(writer.drain_for(guard));
    ASSERT_TRUE(writer.push_line("after\n"));
    ASSERT_TRUE(writer.drain_for(guard));

    Texts expected{"first\n"};
    for (int n = 0; n < queued; ++n) expected.push_back(numbered(n));
    expected.push_back("Standard output blocked: 5 lines dropped\n");
    expected.push_back("after\n");
    EXPECT_EQ(state->taken(), expected);
}

// What was written leaves the count of waiting bytes: however much has gone
// through in the writer's life, a line that queues behind another while the
// output is busy still fits.
TEST(ConsoleWriter, AfterManyDrainedLinesALineBehindAWaitingOneIsStillTaken) {
    auto state = std::make_shared<OutputState>();
    ConsoleWriter writer(std::make_unique<HeldOutput>(state), console_queue_bytes);
    const ReleasedAtTheEnd released{*state};
    state->release();

    const std::string large = std::string(64 * 1024 - 1, 'l') + "\n";
    constexpr std::size_t drained_lines = 48;  // 3 MiB, three times the bound
    for (std::size_t n = 0; n < drained_lines; ++n) {
        ASSERT_TRUE(writer.push_line(large)) << n;
        ASSERT_TRUE(writer.drain_for(guard)) << n;
    }

    state->hold_again();
    ASSERT_TRUE(writer.push_line("being written\n"));
    state->wait_until_entered();
    ASSERT_TRUE(writer.push_line("waiting\n"));
    EXPECT_TRUE(writer.push_line("behind the waiting one\n"));
    state->release();
    ASSERT_TRUE(writer.drain_for(guard));

    // Compared apart: the large lines would fill the screen.
    const Texts taken = state->taken();
    ASSERT_GE(taken.size(), drained_lines);
    const auto first_after = taken.begin() + static_cast<std::ptrdiff_t>(drained_lines);
    EXPECT_EQ(static_cast<std::size_t>(std::count(taken.begin(), first_after, large)), drained_lines);
    EXPECT_EQ(Texts(first_after, taken.end()), (Texts{"being written\n", "waiting\n", "behind the waiting one\n"}));
}

spdlog::details::log_msg warn_record(const char* target, int line, std::string_view text) {
    return spdlog::details::log_msg(spdlog::source_loc{target, line, ""}, "tlvn_link", spdlog::level::warn,
                                    spdlog::string_view_t(text.data(), text.size()));
}

TEST(ConsoleWriter, WritesRecordsAndLinesInTheirOrderAndAllThatIsQueuedBeforeItEnds) {
    auto state = std::make_shared<OutputState>();
    {
        ConsoleWriter writer(std::make_unique<HeldOutput>(state), 1024 * 1024);
        const ReleasedAtTheEnd released{*state};
        {
            // The caller's texts are gone before the record is written.
            const std::string target = "tlvn_link::manager::util_monitor";
            std::string text = "one";
            ASSERT_TRUE(writer.push_record(warn_record(target.c_str(), 12, text)));
            text.assign(text.size(), 'x');
        }
        ASSERT_TRUE(writer.push_line("two\n"));
        ASSERT_TRUE(writer.push_record(warn_record("tlvn_link::ws", 34, "three")));
    }
    EXPECT_EQ(state->taken(),
              (Texts{"<tlvn_link::manager::util_monitor:12>:one", "two\n", "<tlvn_link::ws:34>:three"}));
}

}  // namespace
}  // namespace tlvn_link::logging::test
