// Client texts cut to a bounded excerpt before they reach the log or
// standard output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tlvn_link/logging/excerpt.hpp"

namespace tlvn_link::logging {
namespace {

struct Case {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(Excerpt, ShortTextsStayWholeLongOnesAreCutWithTheirLength) {
    const std::string a1024(1024, 'a');
    // "é" is two bytes; one that would straddle the bound is left out whole.
    const std::string straddling = std::string(1023, 'b') + "\xC3\xA9" + "tail";
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"short", "ping ", "ping "},
        {"at the bound", a1024, a1024},
        {"one past", a1024 + "z", a1024 + "... (1025 bytes)"},
        {"far past", std::string(70000, 'c'), std::string(1024, 'c') + "... (70000 bytes)"},
        {"sequence at the bound", straddling, std::string(1023, 'b') + "... (1029 bytes)"},
    };
    for (const Case& c : cases) EXPECT_EQ(excerpt(c.text), c.shown) << c.name;
}

}  // namespace
}  // namespace tlvn_link::logging
