/*
 * Checks fixed_c_str_to_string, which reads a fixed-size character field up to its first zero byte
 * and returns that text only if it is valid UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "flightwire_sdk/simconnect/base.hpp"

namespace flightwire_sdk::simconnect {
namespace {

struct FixedCase {
    std::string field;  // every byte of the field
    std::string text;
};

// With no zero byte, the whole field is the text. Invalid UTF-8 before the first zero gives an
// empty string, and bytes after the zero are never checked.
const FixedCase fixed_cases[] = {
    {std::string("KJFK\0\0\0\0", 8), "KJFK"},
    {"ABCDEFGH", "ABCDEFGH"},
    {std::string("\0BCDEFGH", 8), ""},
    {std::string("AB\0CD\0\0\0", 8), "AB"},
    {std::string("\xff\xfe\0\0", 4), ""},                            // not UTF-8
    {std::string("A\xc3\0\0", 4), ""},                               // truncated sequence
    {std::string("\xc0\xaf\0\0", 4), ""},                            // overlong
    {std::string("\xed\xa0\x80\0", 4), ""},                          // surrogate
    {std::string("Z\xc3\xbcrich\0\0", 9), "Z\xc3\xbcrich"},          // valid two-byte sequence
    {std::string("\xe2\x82\xac\0garbage\xff", 12), "\xe2\x82\xac"},  // bytes after the zero are ignored
    {"", ""},
};

TEST(FixedCStr, Cases) {
    for (const auto& c : fixed_cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(fixed_c_str_to_string(c.field.data(), c.field.size()), c.text);
    }
}

TEST(FixedCStr, ArrayField) {
    // The array overload takes the field's size from its array type, here 8.
    const char field[8] = {'E', 'G', 'L', 'L', 0, 0, 0, 0};
    EXPECT_EQ(fixed_c_str_to_string(field), "EGLL");
}

}  // namespace
}  // namespace flightwire_sdk::simconnect
