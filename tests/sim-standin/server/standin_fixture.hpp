// A stand-in server in the test process, reached through the public C
// functions of the stand-in client library.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SimConnect.h"
#include "sim_standin/server.hpp"
#include "tlvn_test/standin.hpp"

namespace standin_test {

namespace protocol = simconnect_standin::protocol;

// A received message, copied out of the client's buffer.
struct Message {
    std::vector<std::uint8_t> bytes;

    std::uint32_t u32(std::size_t offset) const {
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + offset, 4);
        return v;
    }
    template <class T>
    T at(std::size_t offset) const {
        T v;
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    std::string text(std::size_t offset, std::size_t width) const {
        const char* p = reinterpret_cast<const char*>(bytes.data() + offset);
        return std::string(p, strnlen(p, width));
    }
    std::uint32_t id() const { return u32(8); }
};

inline std::optional<Message> next_message(HANDLE h) {
    SIMCONNECT_RECV* data = nullptr;
    DWORD size = 0;
    if (SimConnect_GetNextDispatch(h, &data, &size) != SIMCONNECT_S_OK) return std::nullopt;
    const auto* p = reinterpret_cast<const std::uint8_t*>(data);
    return Message{{p, p + size}};
}

inline std::vector<Message> drain(HANDLE h) {
    std::vector<Message> out;
    while (auto m = next_message(h)) out.push_back(std::move(*m));
    return out;
}

// Polls until the predicate holds for the messages collected so far; the
// deadline only bounds a broken run.
inline std::vector<Message> collect_until(HANDLE h, const std::function<bool(const std::vector<Message>&)>& done) {
    std::vector<Message> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done(out) && std::chrono::steady_clock::now() < deadline) {
        if (auto m = next_message(h))
            out.push_back(std::move(*m));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return out;
}

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override { tlvn_test::start_standin(server); }

    // An open connection whose open message has been taken.
    HANDLE open_drained() {
        HANDLE h = nullptr;
        EXPECT_EQ(SimConnect_Open(&h, "Test", nullptr, 0, nullptr, 0), SIMCONNECT_S_OK);
        drain(h);
        return h;
    }

    sim_standin::Server server;
};

}  // namespace standin_test
