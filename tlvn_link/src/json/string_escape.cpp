#include "tlvn_link/json/string_escape.hpp"

#include "plain_run.hpp"
#include "tlvn_base/utf8.hpp"

namespace tlvn_link::json {

namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

void append_escape(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: {
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t run = plain_run_end(text, pos);
        out.append(text, pos, run - pos);
        pos = run;
        if (pos == text.size()) break;
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            append_escape(out, c);
            ++pos;
            continue;
        }
        const std::size_t n = tlvn_base::utf8_sequence_length(text, pos);
        if (n == 0) {
            out += replacement_character;
            ++pos;
        } else {
            out.append(text, pos, n);
            pos += n;
        }
    }
    out += '"';
}

}  // namespace tlvn_link::json
