#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "tlvn_base/result.hpp"

namespace {

using Status = tlvn_base::Result<void, std::string>;

Status failing(bool fail) {
    if (fail) return std::string("cannot write x");
    return {};
}

// The file steps chain: each runs only while the ones before succeeded, and
// the first failure is the one that stays.
TEST(Result, AVoidResultIsSuccessUntilAStepFailsAndKeepsThatError) {
    Status done;
    ASSERT_TRUE(done);
    done = failing(false);
    EXPECT_TRUE(done.has_value());
    done = failing(true);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), "cannot write x");
    Status moved = std::move(done);
    ASSERT_FALSE(moved);
    EXPECT_EQ(std::move(moved).error(), "cannot write x");
}

// A value that can only move, as an open file is, goes in and comes out whole.
TEST(Result, AMoveOnlyValueOrTheErrorComesOutWhole) {
    tlvn_base::Result<std::unique_ptr<int>, std::string> made = std::make_unique<int>(7);
    ASSERT_TRUE(made);
    const std::unique_ptr<int> taken = std::move(made).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);

    tlvn_base::Result<std::unique_ptr<int>, std::string> refused = std::string("name taken");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(std::move(refused).error(), "name taken");
}

}  // namespace
