#include "tlvn_link/commands/dump_readback.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "commands_log.hpp"
#include "tlvn_base/utf8.hpp"
#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/airport_output/airport_writer_ai.hpp"
#include "tlvn_link/airport_output/airport_files.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/json/string_escape.hpp"
#include "tlvn_link/logging/excerpt.hpp"
#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::commands {
namespace {

std::string escaped(std::string_view text) {
    std::string out;
    json::append_json_string(out, text);
    return out;
}

// The whole file, read in one piece of its size; nothing when it is no
// regular file, cannot be opened or reading fails. A folder opens as a stream
// on some systems, with a size that is no size at all.
std::optional<std::string> file_text(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(tlvn_base::utf8_path(path), error)) return std::nullopt;
    std::ifstream in(tlvn_base::utf8_path(path), std::ios::binary | std::ios::ate);
    if (!in.is_open()) return std::nullopt;
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) {
        in.clear();
        in.seekg(0, std::ios::beg);
        size = 0;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
    // A file that grew since its size was taken: the rest as it comes.
    if (in) text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

template <class Collection>
std::optional<Collection> read_dump(std::string_view id, std::string (*dump_path)(std::string_view)) {
    if (!dump_id_is_safe(id)) {
        TLVN_WARN(log_target, "airport dump id refused, it leads outside its folder: {}",
                  escaped(logging::excerpt(id)));
        return std::nullopt;
    }
    const std::string path = dump_path(id);
    const std::optional<std::string> text = file_text(path);
    if (!text) {
        TLVN_WARN(log_target, "cannot read airport dump {}", path);
        return std::nullopt;
    }
    json::Result<Collection> collection = json::read<Collection>(*text);
    if (!collection) {
        TLVN_WARN(log_target, "invalid airport dump {}: {}", path, collection.error().message());
        return std::nullopt;
    }
    return std::move(collection).value();
}

}  // namespace

// An empty id names the dump "_raw.json"; any other id must be a plain file
// name, the same rule the writers apply to the stems they write.
bool dump_id_is_safe(std::string_view id) {
    return id.empty() || airport_output::airport_files::is_plain_file_name(id);
}

std::optional<sim_types::JSONCollector> read_airport_dump(std::string_view id) {
    return read_dump<sim_types::JSONCollector>(id, airport_output::airport_writer::raw_dump_path);
}

std::optional<sim_types::JSONCollectorAI> read_traffic_dump(std::string_view id) {
    return read_dump<sim_types::JSONCollectorAI>(id, airport_output::airport_writer_ai::raw_dump_path);
}

}  // namespace tlvn_link::commands
