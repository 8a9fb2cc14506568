#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tlvn_link/json/reader.hpp"
#include "tlvn_link/json/string_escape.hpp"

namespace {

using namespace tlvn_link::json;
using namespace std::string_literals;

struct TextCase {
    // The raw bytes before writing, or after reading.
    std::string text;
    // The JSON form, surrounding quotes included.
    std::string json;
};

TEST(StringText, WrittenEscapes) {
    const TextCase cases[] = {
        {"plain", R"("plain")"},
        {"a\tb\"c", R"("a\tb\"c")"},
        {"back\\slash", R"("back\\slash")"},
        {"\b\f\n\r", R"("\b\f\n\r")"},
        {"\x01", R"("\u0001")"},
        {"\x1b", R"("\u001b")"},
        {"\x1f", R"("\u001f")"},
        {"a\0b"s, R"("a\u0000b")"},
        {"\x7f", "\"\x7f\""},
        {"/", R"("/")"},
        {"\xC3\xA9", "\"\xC3\xA9\""},
        {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
        // Bytes that are not UTF-8 would make the output unreadable.
        {"a\xFF"
         "b",
         "\"a\xEF\xBF\xBD"
         "b\""},
        {"\xC3", "\"\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so out holds exactly what one call appended.
        std::string out;
        append_json_string(out, c.text);
        EXPECT_EQ(out, c.json) << c.json;
    }
}

TEST(StringText, ReadEscapesDecodeToUtf8) {
    const TextCase cases[] = {
        {"plain", R"("plain")"},
        {"a\tb\"c", R"("a\tb\"c")"},
        {"/", R"("\/")"},
        {"\b\f\n\r\\", R"("\b\f\n\r\\")"},
        {"\0"s, R"("\u0000")"},
        {"\xC3\xA9", R"("\u00e9")"},
        {"\xC3\xA9", R"("\u00E9")"},
        {"\xE2\x82\xAC", R"("\u20ac")"},
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
        {"x\xC3\xA9y\nz", "\"x\xC3\xA9y\\nz\""},
        {"\xC3\xA9\xC3\xA9", "\"\xC3\xA9\\u00e9\""},
    };
    for (const auto& c : cases) {
        Reader r(c.json);
        // Starting from "old" checks that read_string replaces the output rather than appending to
        // it.
        std::string out = "old";
        const Status s = r.read_string(out);
        ASSERT_TRUE(s.ok()) << c.json << ": " << s.error().message();
        EXPECT_EQ(out, c.text) << c.json;
    }
}

// Long texts are judged several bytes at a time: each kind of byte must be
// found at every place within and across those steps.
TEST(StringText, EachKindOfByteIsFoundAtEveryPlaceOfALongText) {
    struct Kind {
        std::string raw;      // as it stands in the text
        std::string written;  // as it must be written
    };
    const Kind kinds[] = {
        {"\"", R"(\")"},  {"\\", R"(\\)"}, {"\n", R"(\n)"}, {"\x1f", R"(\u001f)"},    {"\0"s, R"(\u0000)"},
        {"\x7f", "\x7f"}, {" ", " "},      {"~", "~"},      {"\xC3\xA9", "\xC3\xA9"}, {"\xFF", "\xEF\xBF\xBD"},
    };
    // The kind lands at offset at, after at 'a's and before 27 - at 'b's. For example, at 5 gives
    // 5 'a's, the kind, then 22 'b's, so every position of a multi-byte step is covered.
    constexpr std::size_t length = 27;
    for (const Kind& kind : kinds) {
        for (std::size_t at = 0; at < length; ++at) {
            const std::string before(at, 'a');
            const std::string after(length - at, 'b');
            std::string out;
            append_json_string(out, before + kind.raw + after);
            EXPECT_EQ(out, "\"" + before + kind.written + after + "\"") << "at " << at;

            // The written text is read back, so the reader is also tested at every position.
            Reader r(out);
            std::string back;
            ASSERT_TRUE(r.read_string(back).ok()) << "at " << at;
            // Only the non-UTF-8 byte changes on the way back: it returns as the replacement
            // sequence the writer put in.
            EXPECT_EQ(back, before + (kind.raw == "\xFF" ? "\xEF\xBF\xBD" : kind.raw) + after) << "at " << at;
        }
    }
}

TEST(StringText, RawBytesAStringMayNotHoldAreRefusedAtEveryPlaceOfALongText) {
    const std::pair<std::string, std::string> kinds[] = {
        {"\x01", "control character (\\u0000-\\u001F) found while parsing a string"},
        {"\0"s, "control character (\\u0000-\\u001F) found while parsing a string"},
        {"\xFF", "invalid UTF-8 in string"},
        {"\xC3(", "invalid UTF-8 in string"},
    };
    constexpr std::size_t length = 27;
    for (const auto& [raw, description] : kinds) {
        for (std::size_t at = 0; at < length; ++at) {
            // The raw byte goes into the JSON text unescaped, which the reader must refuse.
            const std::string json = "\"" + std::string(at, 'a') + raw + std::string(length - at, 'b') + "\"";
            Reader r(json);
            std::string out;
            const Status s = r.read_string(out);
            ASSERT_FALSE(s.ok()) << "at " << at;
            EXPECT_EQ(s.error().description, description) << "at " << at;
            // The opening quote is column 1 and the 'a's fill columns 2 to at+1, so the bad byte
            // is at column at+2; at 0 gives column 2. For the broken pair, the column is that of
            // its lead byte.
            EXPECT_EQ(s.error().column, at + 2) << "at " << at;
        }
    }
    // A quote ends the string wherever it stands.
    for (std::size_t at = 0; at < length; ++at) {
        // The 'b's stand after the closing quote; read_string succeeds and returns only the 'a's.
        const std::string json = "\"" + std::string(at, 'a') + "\"" + std::string(length - at, 'b');
        Reader r(json);
        std::string out;
        ASSERT_TRUE(r.read_string(out).ok());
        EXPECT_EQ(out, std::string(at, 'a'));
    }
}

}  // namespace
