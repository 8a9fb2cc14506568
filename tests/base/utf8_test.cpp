/*
 * Checks that utf8_valid_prefix counts the leading bytes that form valid UTF-8, over well-formed
 * and malformed inputs, and checks byte-order-mark detection.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tlvn_base/utf8.hpp"

namespace {

using namespace tlvn_base;

TEST(Utf8, Checks) {
    struct Case {
        std::string text;
        // The first bad byte stops the count, so two ASCII letters followed by an invalid byte
        // give 2.
        std::size_t valid_prefix;
    };
    const Case cases[] = {
        {"", 0},
        {"ascii", 5},
        {"\xC3\xA9", 2},
        {"\xF4\x8F\xBF\xBF", 4},
        {"ab\xFF", 2},
        {"\xC0\xAF", 0},          // overlong
        {"\xE0\x80\xAF", 0},      // overlong
        {"\xED\xA0\x80", 0},      // surrogate
        {"\xF4\x90\x80\x80", 0},  // above U+10FFFF
        {"a\xE2\x82", 1},         // cut short
        {"\x80", 0},
    };
    // The streamed text shows which case failed.
    for (const auto& c : cases) EXPECT_EQ(utf8_valid_prefix(c.text), c.valid_prefix) << c.text;
    EXPECT_TRUE(starts_with_byte_order_mark("\xEF\xBB\xBF{}"));
    EXPECT_FALSE(starts_with_byte_order_mark("{}"));
}

}  // namespace
