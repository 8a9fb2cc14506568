#pragma once
// JSON string text: quotes, the escapes \" \\ \b \f \n \r \t, \u00xx (lower
// case) for the other control characters, everything else as raw UTF-8.

#include <string>
#include <string_view>

namespace tlvn_link::json {

// Appends text as a quoted JSON string. A byte that is not part of
// well-formed UTF-8 is written as U+FFFD so the output always reads back.
void append_json_string(std::string& out, std::string_view text);

}  // namespace tlvn_link::json
