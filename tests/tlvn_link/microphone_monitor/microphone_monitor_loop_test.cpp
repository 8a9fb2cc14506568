// The loop, pass by pass, against a scripted keyboard and a fake clock.
#include "microphone_monitor_fixture.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/state/hand_off.hpp"

namespace tlvn_link::microphone_monitor::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

constexpr std::int32_t A = 0x41, B = 0x42, C = 0x43, D = 0x44, E = 0x45;
constexpr std::int32_t F = 0x46, G = 0x47, H = 0x48, I = 0x49, J = 0x4A;
constexpr std::array<std::int32_t, 5> bound{A, B, C, D, E};
const std::vector<std::int32_t> all_read{A, B, C, D, E};

const std::string on = R"({"response":"MicState", "payload": {"microphone_state":"on"}})";
const std::string off = R"({"response":"MicState", "payload": {"microphone_state":"off"}})";
const std::string toggle = R"({"response":"ToggleOnTop"})";
const std::string first = R"({"response":"FirstButton"})";

struct Pass {
    std::set<std::int32_t> down;
    std::vector<std::string> sent;
    std::optional<std::vector<std::int32_t>> reads{};
    nanoseconds before{0};                // clock moves this much before the pass
    std::optional<std::string> reload{};  // written to the file, reload requested
};

struct Case {
    const char* name;
    std::array<std::int32_t, 5> keys;
    std::vector<Pass> passes;
};

// Passes in order; times(n, pass) repeats one.
class Script {
public:
    Script& then(Pass pass) {
        passes_.push_back(std::move(pass));
        return *this;
    }
    Script& times(int count, const Pass& pass) {
        for (int i = 0; i < count; ++i) passes_.push_back(pass);
        return *this;
    }
    operator std::vector<Pass>() const { return passes_; }

private:
    std::vector<Pass> passes_;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        {"all keys unbound: nothing is read or sent",
         {0, 0, 0, 0, 0},
         Script().times(150, {.down = {A, B, C, D, E, 0}, .sent = {}, .reads = std::vector<std::int32_t>{}})},
        {"unbound keys are not read, the fifth is read and ignored",
         {A, 0, 0, D, E},
         Script().times(150, {.down = {E}, .sent = {}, .reads = std::vector<std::int32_t>{A, D, E}})},
        {"both talk keys down: key 0 is held, key 1 takes over after its release", bound,
         Script()
             .then({.down = {A, B}, .sent = {on}, .reads = std::vector{A}})
             .then({.down = {A, B}, .sent = {}, .reads = std::vector{A}})
             .then({.down = {B}, .sent = {off}, .reads = std::vector{A}})
             .then({.down = {B}, .sent = {on}, .reads = std::vector{A, B}})
             .then({.down = {B}, .sent = {}, .reads = std::vector{B}})
             .then({.down = {}, .sent = {off}, .reads = std::vector{B}})
             .then({.down = {}, .sent = {}, .reads = all_read})},
        {"a held command key goes out about once per second, never at exactly one", bound,
         Script()
             .times(100, {.down = {C}, .sent = {}})  // up to exactly 1 s after the start
             .then({.down = {C}, .sent = {toggle}})
             .times(100, {.down = {C}, .sent = {}})  // up to exactly 1 s after that
             .then({.down = {C}, .sent = {toggle}})},
        {"exactly one second after the start does not qualify", bound,
         Script().then({.down = {D}, .sent = {}, .before = milliseconds(990)})},
        {"one nanosecond more does", bound,
         Script().then({.down = {D}, .sent = {first}, .before = milliseconds(990) + nanoseconds(1)})},
        {"a press inside the first second is not remembered", bound,
         Script()
             .times(50, {.down = {C, D}, .sent = {}})
             .times(100, {.down = {}, .sent = {}})
             .then({.down = {D}, .sent = {first}})},
        {"command keys are not read while talking nor in the release pass", bound,
         Script()
             .then({.down = {A}, .sent = {on}})
             .times(150, {.down = {A, C, D}, .sent = {}, .reads = std::vector{A}})
             .then({.down = {C, D}, .sent = {off}, .reads = std::vector{A}})
             .then({.down = {C, D}, .sent = {toggle, first}, .reads = all_read})},
        {"keys 2 and 3 due in one pass: ToggleOnTop first", bound,
         Script().then({.down = {C, D}, .sent = {toggle, first}, .reads = all_read, .before = seconds(1)})},
        {"reload while talking: the release still uses the stored key", bound,
         Script()
             .then({.down = {A}, .sent = {on}})
             .then({.down = {A}, .sent = {}, .reads = std::vector{A}, .reload = config_text({F, G, H, I, J})})
             .then({.down = {}, .sent = {off}, .reads = std::vector{A}})
             .then({.down = {A}, .sent = {}, .reads = std::vector{F, G, H, I, J}})
             .then({.down = {F}, .sent = {on}, .reads = std::vector{F}})},
        {"reload keeps the command stamps", bound,
         Script()
             .then({.down = {C}, .sent = {toggle}, .before = seconds(1)})
             .then({.down = {H}, .sent = {}, .reload = config_text({F, G, H, I, J})})
             .times(99, {.down = {H}, .sent = {}})
             .then({.down = {H}, .sent = {toggle}})},
        {"reload to all zeros unbinds every key", bound,
         Script().then(
             {.down = {A, B, C, D, E}, .sent = {}, .reads = std::vector<std::int32_t>{}, .reload = config_text({})})},
        {"reload with a broken file keeps the keys", bound,
         Script()
             .then({.down = {}, .sent = {}, .reload = R"({"sim_port":8080,"database":"db","key_bindings":[1,2)"})
             .then({.down = {A}, .sent = {on}, .reads = std::vector{A}})},
        {"reload with a file over 1 MiB keeps the keys", bound,
         Script().then({.down = {A},
                        .sent = {on},
                        .reads = std::vector{A},
                        .reload = config_text({F, G, H, I, J}) + std::string(1024 * 1024, ' ')})},
        {"reload with four keys keeps the keys", bound,
         Script().then({.down = {A},
                        .sent = {on},
                        .reads = std::vector{A},
                        .reload = R"({"sim_port":8080,"database":"db","key_bindings":[1,2,3,4]})"})},
    };
    return table;
}

class MicrophoneMonitorLoop : public MicrophoneMonitorFixture {
protected:
    void TearDown() override {
        state::KEY_BINDINGS_RELOAD.clear();
        MicrophoneMonitorFixture::TearDown();
    }

    void hold_only(const std::set<std::int32_t>& down) {
        for (const std::int32_t key : held_) keys_.release(key);
        for (const std::int32_t key : down) keys_.press(key);
        held_ = down;
    }

    std::set<std::int32_t> held_;
};

TEST_F(MicrophoneMonitorLoop, PassByPass) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        state::KEY_BINDINGS_RELOAD.clear();
        MicrophoneMonitorState state = state_with(c.keys);
        CommandStamps stamps = stamps_now();
        const std::size_t slept_before = clock_.slept().size();
        for (std::size_t i = 0; i < c.passes.size(); ++i) {
            const Pass& pass = c.passes[i];
            SCOPED_TRACE("pass " + std::to_string(i + 1));
            hold_only(pass.down);
            clock_.advance(pass.before);
            if (pass.reload) {
                write_config(*pass.reload);
                state::KEY_BINDINGS_RELOAD.set();
            }
            keys_.clear_reads();
            microphone_monitor_pass(state, stamps, client_map_, io());
            EXPECT_EQ(sent(), pass.sent);
            if (pass.reads) {
                EXPECT_EQ(keys_.reads(), *pass.reads);
            }
            EXPECT_FALSE(state::KEY_BINDINGS_RELOAD.test());
            EXPECT_EQ(state.talk_active == 1, state.mic_on);
        }
        // One 10 ms sleep per pass, nothing else.
        const std::vector<nanoseconds> slept(clock_.slept().begin() + static_cast<std::ptrdiff_t>(slept_before),
                                             clock_.slept().end());
        EXPECT_EQ(slept, std::vector<nanoseconds>(c.passes.size(), milliseconds(10)));
        hold_only({});
    }
}

TEST_F(MicrophoneMonitorLoop, ReturnsAtOnceWhenNotRunning) {
    MicrophoneMonitorState state = state_with(bound);
    state.running = false;
    microphone_monitor_loop(std::move(state), client_map_, io());
    EXPECT_TRUE(clock_.slept().empty());
}

TEST_F(MicrophoneMonitorLoop, AReloadThatCannotReadTheFileLeavesOneWarnRecord) {
    logging::testing::reset();
    const auto log_path = folder_ / "talverin.log";
    ASSERT_TRUE(logging::set_up(log_path).has_value());
    MicrophoneMonitorState state = state_with(bound);
    CommandStamps stamps = stamps_now();
    state::KEY_BINDINGS_RELOAD.set();  // no file written: it cannot be opened
    microphone_monitor_pass(state, stamps, client_map_, io());
    logging::testing::reset();

    std::ifstream in(log_path, std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("[WARN ] <tlvn_link::manager::microphone_monitor:"), std::string::npos) << log;
    EXPECT_NE(log.find("keeping the current keys"), std::string::npos) << log;
    EXPECT_EQ(state.keys, bound);
}

struct Replacement {
    const char* name;
    // Puts something that is no regular file where the configuration was.
    bool (*put)(const std::string& path);
};

// A folder's read fails like any other and must not throw out of the monitor
// and end the process; a FIFO is refused unread, since opening it would wait
// for a writer that never comes and the monitor would stop serving keys.
const std::vector<Replacement> no_file_replacements = {
    {"folder", [](const std::string& path) { return std::filesystem::create_directory(path); }},
#ifndef _WIN32
    {"fifo", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }},
#endif
};

TEST_F(MicrophoneMonitorLoop, AReloadOfSomethingThatIsNoFileKeepsTheKeysAndDoesNotWait) {
    const auto log_path = folder_ / "talverin.log";
    for (const Replacement& replacement : no_file_replacements) {
        SCOPED_TRACE(replacement.name);
        std::filesystem::remove_all(config_path());
        std::filesystem::remove(log_path);
        ASSERT_TRUE(replacement.put(config_path()));
        logging::testing::reset();
        ASSERT_TRUE(logging::set_up(log_path).has_value());
        MicrophoneMonitorState state = state_with(bound);
        CommandStamps stamps = stamps_now();
        state::KEY_BINDINGS_RELOAD.set();
        microphone_monitor_pass(state, stamps, client_map_, io());
        logging::testing::reset();

        std::ifstream in(log_path, std::ios::binary);
        const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_NE(log.find("keeping the current keys: cannot read " + config_path() + ": not a regular file"),
                  std::string::npos)
            << log;
        EXPECT_EQ(state.keys, bound);
    }
}

}  // namespace
}  // namespace tlvn_link::microphone_monitor::test
