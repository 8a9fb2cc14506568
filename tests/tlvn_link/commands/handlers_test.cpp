/*
 * Drives the text-message handler through HandlerTest: handle runs one message to its end, start
 * runs one in the background and returns a future, and replies gives the texts sent back. Each
 * test checks the replies, what reached standard output, and which shared flags and texts changed.
 * Where a handler must wait, the test plays the other party, the AI request collector or the
 * command monitor through util_monitor_pass, and bounds each wait by generous so that a stuck
 * handler fails instead of hanging.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <future>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "handler_fixture.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/util_monitor/util_monitor.hpp"

namespace tlvn_link::commands::test {
namespace {

using tlvn_test::set_text;
using tlvn_test::text_of;

// Keeps each flag of state::ALL_FLAGS whose test() is true, in that order. Comparing the result
// with a one-element vector therefore checks that the expected flag is set and that no other flag
// is.
std::vector<const state::Flag*> flags_set() {
    std::vector<const state::Flag*> set;
    for (const state::Flag* flag : state::ALL_FLAGS)
        if (flag->test()) set.push_back(flag);
    return set;
}

// The exact line printed for a rejected text that is short enough to be shown whole.
std::string illegal_line(const std::string& text) {
    return "Illegal message seen: " + text + ", returning bad request message\n";
}

// One table row: the text sent, the replies expected in order, the single flag expected to be set
// (null for none), and whether the rejection line is expected on standard output.
struct Case {
    std::string text;
    Texts replies;
    const state::Flag* sets = nullptr;
    bool bad_request = false;
};

// Names must match exactly: a change of case, or a trailing blank or newline, makes a text
// illegal. A text holding SetFrequency gets no reply and sets no flag, even when it starts with
// LoadFacilitiesData: or holds the word command.
TEST_F(HandlerTest, EachRowRepliesOrStaysSilent) {
    const std::vector<Case> cases = {
        {"ping", {"pong"}},
        {"GetData", {"No Data"}},
        {"GetFacilitiesData", {"NO_FACILITY_DATA_READY"}},
        {"KeyBindReload", {}, &state::KEY_BINDINGS_RELOAD},
        {"SetFrequency:121", {}},
        {"xSetFrequency:121", {}},
        {"LoadFacilitiesData:SetFrequency:1", {}},
        {R"({"command":"x"} SetFrequency:)", {}},
        {"Ping", {"bad request - ignored"}, nullptr, true},
        {"ping ", {"bad request - ignored"}, nullptr, true},
        {"ping\n", {"bad request - ignored"}, nullptr, true},
        {"getdata", {"bad request - ignored"}, nullptr, true},
        {"", {"bad request - ignored"}, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each row checks the whole flag set, so a flag left by an earlier row, such as
        // KEY_BINDINGS_RELOAD, must be cleared first.
        tlvn_link::state::testing::reset();
        ::testing::internal::CaptureStdout();
        handle(c.text);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(replies(), c.replies) << c.text;
        EXPECT_EQ(printed, c.bad_request ? illegal_line(c.text) : "") << c.text;
        const std::vector<const state::Flag*> expected_flags =
            c.sets ? std::vector<const state::Flag*>{c.sets} : std::vector<const state::Flag*>{};
        EXPECT_EQ(flags_set(), expected_flags) << c.text;
        EXPECT_EQ(text_of(state::REQUESTED_AIRPORT_ICAO()), "") << c.text;
    }
}

// With 3000 bytes, the printed line keeps the first 1024 bytes, then "..." and the full length.
// The reply stays the usual short text.
TEST_F(HandlerTest, ALongBadTextIsPrintedCut) {
    const std::string text(3000, 'x');
    ::testing::internal::CaptureStdout();
    handle(text);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Illegal message seen: " + std::string(1024, 'x') + "... (3000 bytes), returning bad request message\n");
    EXPECT_EQ(replies(), (Texts{"bad request - ignored"}));
}

#ifndef _WIN32
// Standard output a pipe that nobody reads: the handler stays inside its
// write, and the ClientMap must be free meanwhile.
TEST_F(HandlerTest, ABlockedStandardOutputHoldsNoClientMap) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the child, standard output becomes a pipe that is filled until a non-blocking write
    // fails, then made blocking again, so the handler's rejection line for "Ping" cannot be
    // written. Exit code 0 means another thread took the ClientMap within generous, 1 means it did
    // not, and 2 means the pipe setup failed. std::_Exit ends the child without joining the stuck
    // thread.
    EXPECT_EXIT(
        {
            int ends[2];
            if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0) std::_Exit(2);
            const int flags = ::fcntl(ends[1], F_GETFL);
            (void)::fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK);
            const std::string filler(4096, 'f');
            while (::write(STDOUT_FILENO, filler.data(), filler.size()) > 0) {
            }
            (void)::fcntl(STDOUT_FILENO, F_SETFL, flags & ~O_NONBLOCK);
            std::future<void> stuck = start("Ping");
            std::this_thread::sleep_for(200ms);  // room for the handler to reach its write
            std::future<void> locked = std::async(std::launch::async, [&] { (void)clients->lock_blocking(); });
            std::_Exit(locked.wait_for(generous) == std::future_status::ready ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// The kind is checked before the text: a binary "ping" gets no pong and prints nothing.
TEST_F(HandlerTest, MessagesOtherThanTextAreDropped) {
    ::testing::internal::CaptureStdout();
    handle("ping", MessageKind::binary);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(replies().empty());
    EXPECT_TRUE(flags_set().empty());
}

TEST_F(HandlerTest, GetDataAnswersTheLatestUserAircraftText) {
    set_text(state::OWNSELF_DATA(), R"({"type":"OwnselfData"})");
    handle("GetData");
    EXPECT_EQ(replies(), (Texts{R"({"type":"OwnselfData"})"}));
}

// The first call sends the status text and clears FACILITIES_DATA_READY. The second call finds the
// flag clear, so a finished load is reported once.
TEST_F(HandlerTest, GetFacilitiesDataReportsAFinishedLoadOnce) {
    set_text(state::FACILITIES_STATUS(), "FacilitiesDataReady");
    state::FACILITIES_DATA_READY.set();
    handle("GetFacilitiesData");
    handle("GetFacilitiesData");
    EXPECT_EQ(replies(), (Texts{"FacilitiesDataReady", "NO_FACILITY_DATA_READY"}));
    EXPECT_FALSE(state::FACILITIES_DATA_READY.test());
}

// Each round first plants the opposite of what the handler must leave, so every expectation proves
// a write. "EG:LL" keeps its second colon, and an empty tail stores an empty code.
TEST_F(HandlerTest, LoadFacilitiesDataStoresEverythingAfterTheFirstColon) {
    for (const auto& [text, code] : std::vector<std::pair<std::string, std::string>>{
             {"LoadFacilitiesData:EGLL", "EGLL"}, {"LoadFacilitiesData:EG:LL", "EG:LL"}, {"LoadFacilitiesData:", ""}}) {
        set_text(state::REQUESTED_AIRPORT_ICAO(), "previous");
        state::FACILITY_REQUEST_IS_TRAFFIC.set();
        state::FACILITY_REQUEST_PENDING.clear();
        state::FULL_REQUEST_PENDING.clear();
        handle(text);
        EXPECT_EQ(text_of(state::REQUESTED_AIRPORT_ICAO()), code);
        EXPECT_FALSE(state::FACILITY_REQUEST_IS_TRAFFIC.test());
        EXPECT_TRUE(state::FULL_REQUEST_PENDING.test());
        EXPECT_TRUE(state::FACILITY_REQUEST_PENDING.test());
    }
    EXPECT_TRUE(replies().empty());
}

// Requests are appended, not merged. Unlike LoadFacilitiesData, this leaves FULL_REQUEST_PENDING
// clear.
TEST_F(HandlerTest, LoadTrafficFacilitiesDataQueuesEveryRequest) {
    handle("LoadTrafficFacilitiesData:KJFK");
    handle("LoadTrafficFacilitiesData:KJFK");
    EXPECT_EQ(*state::TRAFFIC_AIRPORT_QUEUE()->lock(), (std::vector<std::string>{"KJFK", "KJFK"}));
    EXPECT_TRUE(state::FACILITY_REQUEST_IS_TRAFFIC.test());
    EXPECT_FALSE(state::FULL_REQUEST_PENDING.test());
    EXPECT_TRUE(state::FACILITY_REQUEST_PENDING.test());
    EXPECT_TRUE(replies().empty());
}

// The first request queues 42 and sets the pending flag. The second must wait while that flag is
// set; had it appended during the sleep, taken would hold it too. Once released, it queues 0,
// because "4:2" is not one number, and sets the flag again.
TEST_F(HandlerTest, RequestAIInfoDataWaitsUntilTheCollectorTookThePreviousRequest) {
    handle("RequestAIInfoData:42");
    EXPECT_EQ(*state::AI_OBJECT_REQUESTS()->lock(), (std::vector<std::uint32_t>{42}));
    EXPECT_TRUE(state::AI_REQUEST_IS_PENDING.test());

    std::future<void> second = start("RequestAIInfoData:4:2");
    std::this_thread::sleep_for(100ms);  // room for a handler that would not wait
    std::vector<std::uint32_t> taken;
    {
        // The collector's side: take the whole list, then clear the flag.
        auto requests = state::AI_OBJECT_REQUESTS()->lock();
        taken = std::move(*requests);
        // A moved-from vector is valid but its contents are unspecified, so clear makes the list
        // surely empty.
        requests->clear();
    }
    state::AI_REQUEST_IS_PENDING.clear();
    ASSERT_EQ(second.wait_for(generous), std::future_status::ready);
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{42}));
    EXPECT_EQ(*state::AI_OBJECT_REQUESTS()->lock(), (std::vector<std::uint32_t>{0})) << "an unreadable number is 0";
    EXPECT_TRUE(state::AI_REQUEST_IS_PENDING.test());
    EXPECT_TRUE(replies().empty());
}

TEST_F(HandlerTest, RequestAIInfoDataWaitsForNothingOnceTheCollectorHasEnded) {
    state::AI_REQUEST_IS_PENDING.set();
    state::COLLECTOR_ENDED.set();
    handle("RequestAIInfoData:7");
    EXPECT_TRUE(state::AI_OBJECT_REQUESTS()->lock()->empty()) << "nobody would ever take it";
}

// COLLECTOR_ENDED is set before the wake-up, so each woken handler sees it. All three then return
// without queueing anything.
TEST_F(HandlerTest, ACollectorThatEndsReleasesTheWaitingRequests) {
    state::AI_REQUEST_IS_PENDING.set();
    std::vector<std::future<void>> waiting;
    for (const char* text : {"RequestAIInfoData:1", "RequestAIInfoData:2", "RequestAIInfoData:3"})
        waiting.push_back(start(text));
    state::COLLECTOR_ENDED.set();
    state::AI_REQUEST_WAKE_UP.raise();
    for (auto& one : waiting) EXPECT_EQ(one.wait_for(generous), std::future_status::ready);
    EXPECT_TRUE(state::AI_OBJECT_REQUESTS()->lock()->empty());
    EXPECT_TRUE(state::AI_REQUEST_IS_PENDING.test());
}

// More waiting handlers than the pool has threads: a handler that slept on
// its thread would leave none for the ping.
TEST_F(HandlerTest, WaitingHandlersHoldNoThread) {
    // Three handlers wait, yet a ping is answered and KeyBindReload is handled while a command is
    // handed off. So neither the waiters nor the command hold a pool thread.
    state::AI_REQUEST_IS_PENDING.set();
    std::vector<std::future<void>> waiting;
    for (const char* text : {"RequestAIInfoData:1", "RequestAIInfoData:2", "RequestAIInfoData:3"})
        waiting.push_back(start(text));
    handle("ping");
    EXPECT_EQ(replies(), (Texts{"pong"}));

    std::future<void> command = start(R"({"command":"status"})");
    const auto deadline = std::chrono::steady_clock::now() + generous;
    while (!state::COMMAND_IS_PENDING.test()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(1ms);
    }
    handle("KeyBindReload");
    EXPECT_TRUE(state::KEY_BINDINGS_RELOAD.test());

    state::COLLECTOR_ENDED.set();
    state::AI_REQUEST_WAKE_UP.raise();
    for (auto& one : waiting) EXPECT_EQ(one.wait_for(generous), std::future_status::ready);
    ASSERT_TRUE(util_monitor::util_monitor_pass());
    EXPECT_EQ(command.wait_for(generous), std::future_status::ready);
}

// Runs the command monitor's passes until it has finished one command.
void finish_one_command() {
    // Polls every millisecond until a pass reports a finished command. The ASSERT returns only
    // from this helper, and the caller then fails at its own wait.
    const auto deadline = std::chrono::steady_clock::now() + generous;
    while (!util_monitor::util_monitor_pass()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no command was handed over";
        std::this_thread::sleep_for(1ms);
    }
}

TEST_F(HandlerTest, JsonCommandsAreAnsweredOnceTheMonitorFinishedThem) {
    // Any text holding the word command is handed off, JSON or not. Status gets "{}" and the
    // others get a no_data response.
    for (const std::string text : {R"({"command":"status"})", R"({"command":"set_frequency","frequency":121})",
                                   "no JSON, but the word command"}) {
        std::future<void> done = start(text);
        finish_one_command();
        ASSERT_EQ(done.wait_for(generous), std::future_status::ready);
        EXPECT_EQ(text_of(state::COMMAND_REQUEST()), text);
        EXPECT_FALSE(state::COMMAND_IS_PENDING.test());
        EXPECT_FALSE(state::COMMAND_IS_DONE.test());
    }
    EXPECT_EQ(replies(), (Texts{"{}", R"({"response":"no_data"})", R"({"response":"no_data"})"}));
}

// Two clients whose senders feed one queue: its order shows that the other
// client's ping is answered only after the JSON command, since the handler
// keeps the ClientMap locked for the whole hand-off.
TEST_F(HandlerTest, TheHandOffHoldsTheClientMapUntilItReplied) {
    add_client("client-2", queue);
    std::future<void> command = start(R"({"command":"status"})");
    const auto deadline = std::chrono::steady_clock::now() + generous;
    // A set COMMAND_IS_PENDING means the handler has made the hand-off and so holds the ClientMap.
    while (!state::COMMAND_IS_PENDING.test()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::sleep_for(1ms);
    }
    std::future<void> ping = start("ping", MessageKind::text, "client-2");
    std::thread broadcaster([&] { broadcast_blocking(*clients, "broadcast"); });
    std::this_thread::sleep_for(100ms);  // room for a ping or broadcast that would not wait
    finish_one_command();
    ASSERT_EQ(command.wait_for(generous), std::future_status::ready);
    ASSERT_EQ(ping.wait_for(generous), std::future_status::ready);
    broadcaster.join();
    const Texts all = replies();
    // The command's "{}" comes first, so neither the ping nor the broadcast got anything out
    // during the wait.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all.front(), "{}");
}

// While a command is pending, a command text and a plain text both get busy. The command text
// still clears COMMAND_IS_DONE, but it does not replace the stored request.
TEST_F(HandlerTest, AnyTextIsBusyWhileACommandIsPending) {
    state::COMMAND_IS_PENDING.set();
    state::COMMAND_IS_DONE.set();
    set_text(state::COMMAND_REQUEST(), "earlier");
    handle(R"({"command":"status"})");
    EXPECT_FALSE(state::COMMAND_IS_DONE.test());
    handle("anything");
    EXPECT_EQ(replies(), (Texts{R"({"response":"busy"})", R"({"response":"busy"})"}));
    EXPECT_EQ(text_of(state::COMMAND_REQUEST()), "earlier");
    EXPECT_TRUE(state::COMMAND_IS_PENDING.test());
}

// The pong has no entry to go to, so it is dropped without error.
TEST_F(HandlerTest, AReplyToAMissingEntryIsDropped) {
    clients->lock_blocking()->clear();
    handle("ping");
    EXPECT_TRUE(replies().empty());
}

TEST_F(HandlerTest, QuitEndsTheProcessWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(handle("Quit"), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tlvn_link::commands::test
