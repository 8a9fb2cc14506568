#include "config/configuration.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "json/utf8.hpp"
#include "json/json.hpp"

namespace tlvn_link::config {
namespace {

// File-system failures carry no position; line 0 marks them.
json::Error file_error(const std::string& path, const std::string& what) {
    return json::Error{"cannot read " + path + ": " + what, 0, 0};
}

}  // namespace

json::Result<Configuration> read_config(std::string_view text) { return json::read<Configuration>(text); }

json::Result<Configuration> load_config(const std::string& path) {
    std::ifstream in(json::utf8_path(path), std::ios::binary);
    if (!in) return file_error(path, std::generic_category().message(errno));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return file_error(path, "read failed");
    if (!json::is_valid_utf8(text)) return file_error(path, "stream did not contain valid UTF-8");
    return read_config(text);
}

std::string failure_text(const json::Error& error) {
    return error.line == 0 ? error.description : error.message();
}

}  // namespace tlvn_link::config
