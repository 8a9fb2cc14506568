#include "tlvn_link/config/configuration.hpp"

#include "bounded_file.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/json/json.hpp"

namespace tlvn_link::config {
namespace {

// File-system failures carry no position; line 0 marks them.
json::Error file_error(const std::string& path, const std::string& what) {
    return json::Error{"cannot read " + path + ": " + what, 0, 0};
}

}  // namespace

json::Result<Configuration> read_config(std::string_view text) { return json::read<Configuration>(text); }

json::Result<Configuration> load_config(const std::string& path) {
    auto content = read_small_regular_file(path, max_config_bytes);
    if (!content) return file_error(path, content.error().reason);
    const std::string& text = content.value();
    if (!tlvn_base::is_valid_utf8(text)) return file_error(path, "stream did not contain valid UTF-8");
    return read_config(text);
}

std::string failure_text(const json::Error& error) { return error.line == 0 ? error.description : error.message(); }

}  // namespace tlvn_link::config
