#include "tlvn_link/uuid/uuid.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

TEST(NewUuidText, IsVersion4Rfc4122AsLowerCaseHex) {
    for (int i = 0; i < 200; ++i) {
        const std::string text = tlvn_link::uuid::new_uuid_text();
        ASSERT_EQ(text.size(), 32u);
        for (const char c : text) ASSERT_GE(hex_value(c), 0) << text;
        EXPECT_EQ(text[12], '4') << text;                         // version nibble
        EXPECT_EQ(hex_value(text[16]) & 0b1100, 0b1000) << text;  // variant 10
    }
}

TEST(NewUuidText, DistinctAcrossThreads) {
    constexpr int threads = 4;
    constexpr int per_thread = 500;
    std::vector<std::vector<std::string>> drawn(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&drawn, t] {
            for (int i = 0; i < per_thread; ++i) drawn[t].push_back(tlvn_link::uuid::new_uuid_text());
        });
    }
    for (auto& w : workers) w.join();
    std::set<std::string> all;
    for (const auto& list : drawn) all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(threads * per_thread));
}

}  // namespace
