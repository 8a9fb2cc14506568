/*
 * Table-driven check of parse_number_argument on the text after the one colon: blanks around the
 * number are skipped, including the non-ASCII spaces named beside their rows, and one leading plus
 * sign is allowed. The value must be decimal digits that fit in 32 bits; anything else gives 0,
 * the same result as a literal 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "tlvn_link/commands/number_argument.hpp"

namespace tlvn_link::commands {
namespace {

struct Case {
    std::string_view text;
    std::uint32_t expected;
};

// The 32-bit limit is exact: 4294967295 is read, and one more falls to 0. A second colon, an inner
// blank, a sign after the plus, or a hex prefix each give 0.
TEST(ParseNumberArgument, ReadsOnlyOneUnsignedDecimalAfterOneColon) {
    constexpr Case cases[] = {
        {"RequestAIInfoData:42", 42},
        {"RequestAIInfoData: 42 ", 42},
        {"RequestAIInfoData:\t42\r\n", 42},
        {"RequestAIInfoData:\xC2\xA0"
         "42\xE3\x80\x80",
         42},  // no-break and ideographic spaces
        {"RequestAIInfoData:\xE2\x80\xA8"
         "7\xE2\x80\x8A",
         7},  // line separator, hair space
        {"RequestAIInfoData:+7", 7},
        {"RequestAIInfoData:007", 7},
        {"RequestAIInfoData:0", 0},
        {"RequestAIInfoData:4294967295", 4294967295u},
        {"RequestAIInfoData:4294967296", 0},
        {"RequestAIInfoData:", 0},
        {"RequestAIInfoData:4:2", 0},
        {"RequestAIInfoData::", 0},
        {"RequestAIInfoData", 0},
        {"RequestAIInfoData:-1", 0},
        {"RequestAIInfoData:+", 0},
        {"RequestAIInfoData:++1", 0},
        {"RequestAIInfoData:+-1", 0},
        {"RequestAIInfoData:0x10", 0},
        {"RequestAIInfoData:1 2", 0},
        {"RequestAIInfoData:12a", 0},
        {"RequestAIInfoData:1.0", 0},
        {"RequestAIInfoData:\xE2\x80\x8B"
         "5",
         0},  // zero-width space is not white space
        {":5", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_number_argument(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tlvn_link::commands
