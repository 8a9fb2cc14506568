// The library against an in-process simulator stand-in: helpers to read the
// recorded calls and to build raw messages.
#pragma once

#include <gtest/gtest.h>

#include <SimConnect.h>
#include <TlvnTraffic.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sim_standin/server.hpp"
#include "tlvn_test/standin.hpp"

namespace traffic_test {

namespace protocol = simconnect_standin::protocol;
using Bytes = protocol::Bytes;

inline std::uint32_t u32(const sim_standin::CallRecord& call, std::size_t i) {
    return std::get<std::uint32_t>(call.args.at(i));
}
inline const Bytes& bytes(const sim_standin::CallRecord& call, std::size_t i) {
    return std::get<Bytes>(call.args.at(i));
}

template <class T>
Bytes bytes_of(const T& value) {
    Bytes out(sizeof value);
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

template <class... T>
Bytes block_of(const T&... values) {
    Bytes out;
    (
        [&] {
            const Bytes b = bytes_of(values);
            out.insert(out.end(), b.begin(), b.end());
        }(),
        ...);
    return out;
}

inline Bytes message(std::uint32_t id, const std::vector<std::uint32_t>& fields, const Bytes& tail = {}) {
    Bytes out = block_of(std::uint32_t{0}, std::uint32_t{6}, id);
    for (auto f : fields) {
        const Bytes b = bytes_of(f);
        out.insert(out.end(), b.begin(), b.end());
    }
    out.insert(out.end(), tail.begin(), tail.end());
    const auto size = static_cast<std::uint32_t>(out.size());
    std::memcpy(out.data(), &size, 4);
    return out;
}

inline Bytes assigned_message(std::uint32_t request, std::uint32_t object) {
    return message(SIMCONNECT_RECV_ID_ASSIGNED_OBJECT_ID, {request, object});
}

// Object data: request, object, define, flags, entry, out of, count; block.
inline Bytes object_data_message(std::uint32_t request, std::uint32_t object, const Bytes& block) {
    return message(SIMCONNECT_RECV_ID_SIMOBJECT_DATA, {request, object, 0, 0, 1, 1, 1}, block);
}

// Each test gets its own stand-in and an open connection with the open
// message taken and the registration calls forgotten.
class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        tlvn_test::start_standin(server);
        ASSERT_EQ(openSimConnect(), 0);
        pump();
        server.clear_calls();
    }
    void TearDown() override { closeSimConnect(); }

    // Takes that many messages; object data and "empty" both give -1, so
    // the count comes from what the test queued.
    void pump(int messages = 1) {
        for (int i = 0; i < messages; ++i) getNextDispatch();
    }
    // Takes the stand-in's own answers to read-back requests (data or an
    // exception for an unknown object), which it queues within the call.
    void drain() { pump(8); }

    std::vector<sim_standin::CallRecord> calls() const { return server.calls(); }
    std::vector<sim_standin::CallRecord> calls(const char* function) const { return server.calls(function); }
    // Calls other than the message pump's.
    std::vector<sim_standin::CallRecord> calls_but_dispatch() const {
        std::vector<sim_standin::CallRecord> out;
        for (auto& c : server.calls())
            if (c.function != "SimConnect_GetNextDispatch") out.push_back(c);
        return out;
    }

    sim_standin::Server server;
};

}  // namespace traffic_test
