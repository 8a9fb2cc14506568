// The text of a failure, and the file names it carries.
#include <gtest/gtest.h>

#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>

#include "tlvn_link/fatal/fail.hpp"

namespace tlvn_link::fatal {
namespace {

TEST(PanicText, LocationThenMessageOnTheNextLine) {
    const auto where = std::source_location::current();
    const std::string location =
        std::string(where.file_name()) + ":" + std::to_string(where.line()) + ":" + std::to_string(where.column());
    EXPECT_EQ(panic_text("boom", true, where), "panicked at " + location + ":\nboom");
    EXPECT_EQ(panic_text("", true, where), "panicked at " + location + ":\n");
    EXPECT_EQ(panic_text("", false, where), "panicked at " + location);
}

TEST(DescribeException, WhatOrAPlaceholder) {
    EXPECT_EQ(describe(std::make_exception_ptr(std::runtime_error("disk gone"))), "disk gone");
    EXPECT_EQ(describe(std::make_exception_ptr(42)), "unknown exception");
    EXPECT_EQ(describe(nullptr), "terminate called");
}

// The build maps the repository folder away, so that locations read the same
// on every machine.
TEST(PanicText, FileNamesAreRelativeToTheRepository) {
    EXPECT_STREQ(std::source_location::current().file_name(), "tests/tlvn_link/fatal/panic_text_test.cpp");
}

}  // namespace
}  // namespace tlvn_link::fatal
