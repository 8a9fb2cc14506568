// The thread's start: the configuration is read once, a failure is fatal
// with the reader's message, and the loop runs on the loaded keys.
#include "microphone_monitor_fixture.hpp"

#include <cstdlib>
#include <regex>

#include "tlvn_link/config/configuration.hpp"
#include "tlvn_link/microphone_monitor/microphone_monitor.hpp"

namespace tlvn_link::manager::microphone_monitor::test {
namespace {

std::string escaped(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// The message as a pattern with the test's folder left open: where death
// tests rerun the whole test the child has a folder of its own.
std::string pattern_for(const std::string& message, const std::filesystem::path& folder) {
    std::string pattern = escaped(message);
    const std::string escaped_folder = escaped(folder.string());
    for (std::size_t at = pattern.find(escaped_folder); at != std::string::npos;
         at = pattern.find(escaped_folder, at + 2))
        pattern.replace(at, escaped_folder.size(), ".*");
    return pattern;
}

class KeyMonitorStart : public KeyMonitorFixture {};

using KeyMonitorStartDeathTest = KeyMonitorStart;

TEST_F(KeyMonitorStartDeathTest, AnUnreadableConfigurationIsFatalWithTheReadersMessage) {
    const std::string texts[] = {"", "{", R"({"sim_port":1,"database":"d","key_bindings":[1,2,3,4]})"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        write_config(text);
        const auto loaded = config::load_config(config_path());
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EXIT(key_monitor_thread(config_path(), client_map_), ::testing::ExitedWithCode(101),
                    "panicked at .*:\n" + pattern_for(config::failure_text(loaded.error()), folder_));
    }
    std::filesystem::remove(config_path());
    const auto missing = config::load_config(config_path());
    ASSERT_FALSE(missing.has_value());
    EXPECT_EXIT(key_monitor_thread(config_path(), client_map_), ::testing::ExitedWithCode(101),
                pattern_for(config::failure_text(missing.error()), folder_));
}

// A clock that presses key 0 at the first sleep and, at the second, ends the
// process with 0 when exactly "on" went out.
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

TEST_F(KeyMonitorStartDeathTest, RunsTheLoopOnTheLoadedKeys) {
    write_config(config_text({0x41, 0, 0, 0, 0}));
    EXPECT_EXIT(
        {
            ExitingClock clock(keys_, *queue_);
            run_key_monitor(config_path(), client_map_, KeyMonitorIo{keys_, clock});
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tlvn_link::manager::microphone_monitor::test
