// A simulator stand-in in the test process, the logging facility writing to
// a temporary folder, and raw messages built byte by byte.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include <SimConnect.h>
#include <sim_standin/server.hpp>

#include "flightwire_sdk/simconnect/base.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/logging/testing.hpp"
#include "tlvn_link/sim_types/record_kinds.hpp"
#include "tlvn_test/standin.hpp"
#include "harness/temp_folder.hpp"

namespace flightwire_sdk::simconnect::test {

using Bytes = std::vector<std::uint8_t>;
using simconnect_standin::protocol::Value;

inline void put_u32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Header (dwSize, dwVersion 6, dwID), then the given fields, then data.
inline Bytes message(std::uint32_t id, std::initializer_list<std::uint32_t> fields, const Bytes& data = {}) {
    Bytes out;
    put_u32(out, static_cast<std::uint32_t>(12 + 4 * fields.size() + data.size()));
    put_u32(out, 6);
    put_u32(out, id);
    for (auto field : fields) put_u32(out, field);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Object data: request id, object id, definition id, flags, entry, out of,
// definition count, then the data block at offset 40.
inline Bytes object_data(std::uint32_t request_id, std::uint32_t define_id, const Bytes& data, std::uint32_t id = 8,
                         std::uint32_t object_id = 1) {
    return message(id, {request_id, object_id, define_id, 0, 1, 1, 1}, data);
}

// Facility data: user request id, unique id, parent id, type, is-list-item,
// item index, list size, then the data block at offset 40.
inline Bytes facility_data(std::uint32_t type, const Bytes& data, std::uint32_t request_id = 1) {
    return message(28, {request_id, 2, 0, type, 0, 0, 1}, data);
}

inline Bytes patterned(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 5 + 1);
    return data;
}

class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        tlvn_test::start_standin(server_);
        tlvn_link::logging::testing::reset();
        auto result = tlvn_link::logging::set_up(log_path());
        ASSERT_TRUE(result.has_value()) << result.error();
    }
    void TearDown() override { tlvn_link::logging::testing::reset(); }

    std::filesystem::path log_path() const { return folder_ / "talverin.log"; }
    std::string log_text() const {
        std::ifstream in(log_path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Opens and takes the open notification.
    SimConnect open_connection() {
        auto opened = SimConnect::open("Talverin");
        EXPECT_TRUE(opened.has_value());
        auto connection = std::move(opened).value();
        auto first = connection.get_next_dispatch(tlvn_link::sim_types::dispatch_kinds());
        EXPECT_TRUE(first.has_value() && first->has_value() && std::holds_alternative<notification::Open>(**first));
        return connection;
    }

    sim_standin::Server server_;
    tlvn_harness::TempFolder folder_{"flightwire_sdk_"};
};

}  // namespace flightwire_sdk::simconnect::test
