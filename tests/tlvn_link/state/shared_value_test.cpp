// The shared values: initial contents, first use from several threads and the
// tests' reset.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/state/testing.hpp"
#include "tlvn_test/start_gate.hpp"

namespace tlvn_link::state {
namespace {

// One shared value: how to reach it and whether a block holds its initial
// content.
struct NamedValue {
    const char* name;
    std::function<const void*()> first_use;  // the block's address
    std::function<bool()> holds_initial;
};

// Test names and failure messages show the case by its name.
void PrintTo(const NamedValue& value, std::ostream* out) { *out << value.name; }

template <class Accessor>
const void* block_of(Accessor accessor) {
    return accessor().get();
}

template <class Accessor, class T>
bool text_is(Accessor accessor, const T& expected) {
    return *accessor()->lock() == expected;
}

template <class Accessor>
bool list_is_empty_with_room(Accessor accessor, std::size_t room) {
    const auto list = accessor()->lock();
    return list->empty() && list->capacity() >= room;
}

const NamedValue all_values[] = {
    {"REQUESTED_AIRPORT_ICAO", [] { return block_of(REQUESTED_AIRPORT_ICAO); },
     [] { return text_is(REQUESTED_AIRPORT_ICAO, std::string()); }},
    {"FACILITIES_STATUS", [] { return block_of(FACILITIES_STATUS); },
     [] { return text_is(FACILITIES_STATUS, std::string("No Data")); }},
    {"TRAFFIC_AIRPORT_QUEUE", [] { return block_of(TRAFFIC_AIRPORT_QUEUE); },
     [] { return list_is_empty_with_room(TRAFFIC_AIRPORT_QUEUE, 500); }},
    {"AI_REQUEST_SLOTS", [] { return block_of(AI_REQUEST_SLOTS); },
     [] { return list_is_empty_with_room(AI_REQUEST_SLOTS, 250); }},
    {"AI_OBJECT_REQUESTS", [] { return block_of(AI_OBJECT_REQUESTS); },
     [] { return list_is_empty_with_room(AI_OBJECT_REQUESTS, 0); }},
    {"COMMAND_REQUEST", [] { return block_of(COMMAND_REQUEST); },
     [] { return text_is(COMMAND_REQUEST, std::string("{}")); }},
    {"COMMAND_RESPONSE", [] { return block_of(COMMAND_RESPONSE); },
     [] { return text_is(COMMAND_RESPONSE, std::string("{}")); }},
    {"OWNSELF_DATA", [] { return block_of(OWNSELF_DATA); },
     [] { return text_is(OWNSELF_DATA, std::string("No Data")); }},
};

// Two threads make the first call at the same moment: both get one block,
// which holds the initial content. The result tells what failed.
int first_use_from_two_threads(const NamedValue& value) {
    tlvn_test::StartGate start(2);
    const void* seen[2] = {nullptr, nullptr};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = value.first_use();
        });
    for (std::thread& thread : threads) thread.join();
    if (seen[0] == nullptr || seen[0] != seen[1]) return 1;
    if (value.first_use() != seen[0]) return 2;
    return value.holds_initial() ? 0 : 3;
}

class SharedValueDeathTest : public ::testing::TestWithParam<NamedValue> {};

// In a fresh process: the threadsafe style starts the test binary anew.
TEST_P(SharedValueDeathTest, FirstUseFromTwoThreadsGivesOneInitialValue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(first_use_from_two_threads(GetParam())), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Values, SharedValueDeathTest, ::testing::ValuesIn(all_values),
                         [](const ::testing::TestParamInfo<NamedValue>& info) { return info.param.name; });

TEST(SharedValue, ChangesAreSeenThroughEveryHandle) {
    const SharedText first = COMMAND_RESPONSE();
    const std::string before = *first->lock();
    *first->lock() = "changed";
    EXPECT_EQ(*COMMAND_RESPONSE()->lock(), "changed");
    *COMMAND_RESPONSE()->lock() = before;
}

// Every flag set and every value changed, the lists without their room: the
// reset gives back what a process starts with.
TEST(HandOffReset, PutsEveryFlagAndValueBackAsAtProcessStart) {
    for (Flag* flag : ALL_FLAGS) flag->set();
    for (const SharedText& text :
         {REQUESTED_AIRPORT_ICAO(), FACILITIES_STATUS(), COMMAND_REQUEST(), COMMAND_RESPONSE(), OWNSELF_DATA()})
        *text->lock() = "changed";
    *TRAFFIC_AIRPORT_QUEUE()->lock() = std::vector<std::string>{"ZZTS"};
    *AI_REQUEST_SLOTS()->lock() = std::vector<AiRequestSlot>{1};
    *AI_OBJECT_REQUESTS()->lock() = std::vector<std::uint32_t>{2};

    testing::reset();

    for (const Flag* flag : ALL_FLAGS) EXPECT_FALSE(flag->test());
    for (const NamedValue& value : all_values) EXPECT_TRUE(value.holds_initial()) << value.name;
}

}  // namespace
}  // namespace tlvn_link::state
