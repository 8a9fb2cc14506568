// A client map with one drained client, a scripted keyboard, a clock that
// moves only when the loop sleeps or the test says so, and a per-test
// configuration file.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <platform/keys/scripted_key_reader.hpp>

#include "microphone_monitor_clock.hpp"
#include "microphone_monitor_loop.hpp"
#include "microphone_monitor_state.hpp"
#include "tlvn_link/ws/client_map.hpp"
#include "tlvn_link/ws/outgoing_queue.hpp"
#include "harness/temp_folder.hpp"

namespace tlvn_link::microphone_monitor::test {

class FakeClock final : public MonitorClock {
public:
    time_point now() override { return now_; }
    void sleep_for(std::chrono::nanoseconds duration) override {
        slept_.push_back(duration);
        now_ += duration;
    }
    void advance(std::chrono::nanoseconds duration) { now_ += duration; }
    const std::vector<std::chrono::nanoseconds>& slept() const { return slept_; }

private:
    time_point now_ = time_point{} + std::chrono::hours(1);
    std::vector<std::chrono::nanoseconds> slept_;
};

inline std::string config_text(const std::array<std::int32_t, 5>& keys) {
    return fmt::format(R"({{"sim_port":8080,"database":"db","key_bindings":[{}]}})", fmt::join(keys, ","));
}

class MicrophoneMonitorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        queue_ = ws::OutgoingQueue::create();
        auto clients = client_map_->lock_blocking();
        clients->emplace("drained", ws::Client{"drained", queue_->make_sender()});
        clients->emplace("no-sender", ws::Client{"no-sender", std::nullopt});
    }

    std::string config_path() const { return (folder_ / "config.json").string(); }
    void write_config(const std::string& text) const {
        std::ofstream(config_path(), std::ios::binary | std::ios::trunc) << text;
    }

    std::vector<std::string> sent() {
        std::deque<std::string> out;
        (void)queue_->take_all(out);
        return {out.begin(), out.end()};
    }

    MicrophoneMonitorState state_with(const std::array<std::int32_t, 5>& keys) const {
        return MicrophoneMonitorState{.config_path = config_path(), .keys = keys, .running = true};
    }
    CommandStamps stamps_now() { return CommandStamps{clock_.now(), clock_.now()}; }
    MicrophoneMonitorIo io() { return MicrophoneMonitorIo{keys_, clock_}; }

    tlvn_harness::TempFolder temp_{"tlvn_microphone_monitor_"};
    std::filesystem::path folder_ = temp_.path();
    std::shared_ptr<ws::ClientMap> client_map_ = ws::ClientMap::create();
    std::shared_ptr<ws::OutgoingQueue> queue_;
    platform::keys::ScriptedKeyReader keys_;
    FakeClock clock_;
};

}  // namespace tlvn_link::microphone_monitor::test
