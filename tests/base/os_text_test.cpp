/*
 * environment_text gives a variable's value as UTF-8 only when the system's text is valid Unicode.
 * It gives std::nullopt for invalid text or an unset variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tlvn_base/os_text.hpp"

namespace {

constexpr const char* name = "TLVN_BASE_OS_TEXT_TEST";

// Set as the system holds it: UTF-16 on Windows, bytes elsewhere.
#ifdef _WIN32
using NativeText = const wchar_t*;
int set_variable(NativeText value) { return _wputenv_s(L"TLVN_BASE_OS_TEXT_TEST", value); }
#define NATIVE(text) L##text
#else
using NativeText = const char*;
int set_variable(NativeText value) { return setenv(name, value, 1); }
#define NATIVE(text) text
#endif

struct Case {
    NativeText value;
    std::optional<std::string> expected;
};

TEST(OsText, AnEnvironmentVariableIsTakenOnlyAsValidUnicode) {
    // é becomes two UTF-8 bytes and U+1F6EB four. The invalid inputs are an unpaired UTF-16
    // surrogate, or a lone 0xFF byte and a three-byte encoded surrogate.
    const Case cases[] = {
        {NATIVE("plain"), "plain"},
        {NATIVE("caf\u00E9"), "caf\xC3\xA9"},
        {NATIVE("\U0001F6EB"), "\xF0\x9F\x9B\xAB"},
#ifdef _WIN32
        {L"a\xD800", std::nullopt},  // unpaired surrogate
#else
        {"a\xFF", std::nullopt},    {"\xED\xA0\x80", std::nullopt},  // surrogate
#endif
    };
    for (const Case& c : cases) {
        // Every case overwrites the same variable before reading it back.
        ASSERT_EQ(set_variable(c.value), 0);
        EXPECT_EQ(tlvn_base::environment_text(name), c.expected);
    }
    ASSERT_EQ(unsetenv(name), 0);
    EXPECT_EQ(tlvn_base::environment_text(name), std::nullopt);
}

}  // namespace
