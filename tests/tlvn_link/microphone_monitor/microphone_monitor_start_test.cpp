// The thread's start: it runs on the keys that start-up read, whatever the
// file holds by then (a host may be rewriting it), and never ends the process
// for it.
#include "microphone_monitor_fixture.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tlvn_link::microphone_monitor::test {
namespace {

using MicrophoneMonitorStartDeathTest = MicrophoneMonitorFixture;

// A clock that presses key 0x41 at the first sleep and, at the second, ends
// the process with 0 when exactly "on" went out, 1 otherwise.
class ExitingClock final : public MonitorClock {
public:
    ExitingClock(platform::keys::ScriptedKeyReader& keys, ws::OutgoingQueue& queue) : keys_(keys), queue_(queue) {}
    time_point now() override { return time_point{}; }
    void sleep_for(std::chrono::nanoseconds) override {
        if (++sleeps_ == 1) {
            keys_.press(0x41);
            return;
        }
        std::deque<std::string> out;
        (void)queue_.take_all(out);
        const bool on =
            out == std::deque<std::string>{R"({"response":"MicState", "payload": {"microphone_state":"on"}})"};
        std::_Exit(on ? 0 : 1);
    }

private:
    platform::keys::ScriptedKeyReader& keys_;
    ws::OutgoingQueue& queue_;
    int sleeps_ = 0;
};

TEST_F(MicrophoneMonitorStartDeathTest, RunsOnTheKeysStartUpReadWhateverTheFileHoldsNow) {
    const std::optional<std::string> files[] = {
        config_text({0x42, 0, 0, 0, 0}),
        "",
        "{",
        R"({"sim_port":1,"database":"d","key_bindings":[1,2,3,4]})",
        std::nullopt,  // no file at all
    };
    for (const std::optional<std::string>& file : files) {
        SCOPED_TRACE(file.value_or("(none)"));
        if (file)
            write_config(*file);
        else
            std::filesystem::remove(config_path());
        EXPECT_EXIT(
            {
                ExitingClock clock(keys_, *queue_);
                run_microphone_monitor(config_path(), {0x41, 0, 0, 0, 0}, client_map_,
                                       MicrophoneMonitorIo{keys_, clock});
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
}  // namespace tlvn_link::microphone_monitor::test
