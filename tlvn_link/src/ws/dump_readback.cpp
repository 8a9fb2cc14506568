/*
 * Reads the raw airport and traffic dumps that a client names by id, from their fixed folders. The
 * id is checked before any path is built, so it cannot reach past its folder or open a Windows
 * device. The file is then read whole and parsed into its collection type. A refused id, an
 * unreadable file or invalid JSON each gives one warn record and an empty result.
 */
#include "ws/dump_readback.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "json/json.hpp"
#include "json/string_escape.hpp"
#include "tlvn_link/logging/log.hpp"

namespace tlvn_link::ws {
namespace {

constexpr const char* log_target = "tlvn_link::ws";

// Any of these in an id could lead out of the folder or name a drive.
constexpr std::array<std::string_view, 4> forbidden_pieces{"/", "\\", ":", ".."};

// Names Windows opens as devices whatever extension follows them.
constexpr std::array<std::string_view, 22> device_names{
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9",
};

bool is_control(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value == 0x7F;
}

bool names_device(std::string_view id) {
    // The device check looks only at the part before the first dot, with trailing spaces trimmed
    // and letters upper-cased: "nul .json" gives "NUL" and is refused.
    std::string stem(id.substr(0, id.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return std::find(device_names.begin(), device_names.end(), stem) != device_names.end();
}

std::filesystem::path utf8_path(std::string_view text) {
    // The id's bytes are taken as UTF-8, not in the platform's narrow encoding.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string quoted(std::string_view text) {
    std::string out;
    json::append_json_string(out, text);
    return out;
}

template <class Collection>
std::optional<Collection> read_dump(std::string_view folder, std::string_view id, std::string_view suffix) {
    if (!dump_id_is_safe(id)) {
        // The refused id is escaped as a JSON string, since it may hold control bytes.
        TLVN_WARN(log_target, "airport dump id refused, it leads outside its folder: {}", quoted(id));
        return std::nullopt;
    }
    // An id "EDDF" reads the airport file named folder plus "EDDF_raw.json".
    const std::string path = std::string(folder) + std::string(id) + std::string(suffix);
    std::ifstream in(utf8_path(path), std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened yields empty text and is caught here rather than as invalid
    // JSON.
    if (!in.is_open() || in.bad()) {
        TLVN_WARN(log_target, "cannot read airport dump {}", path);
        return std::nullopt;
    }
    json::Result<Collection> collection = json::read<Collection>(text);
    if (!collection) {
        TLVN_WARN(log_target, "invalid airport dump {}: {}", path, collection.error().message());
        return std::nullopt;
    }
    return std::move(collection).value();
}

}  // namespace

bool dump_id_is_safe(std::string_view id) {
    const bool has_forbidden = std::any_of(forbidden_pieces.begin(), forbidden_pieces.end(), [&](std::string_view piece) {
        return id.find(piece) != std::string_view::npos;
    });
    // An id is refused for any forbidden piece, any control byte, or a device name.
    return !has_forbidden && std::none_of(id.begin(), id.end(), is_control) && !names_device(id);
}

std::optional<sim_types::JSONCollector> read_airport_dump(std::string_view id) {
    return read_dump<sim_types::JSONCollector>(airport_dump_folder, id, "_raw.json");
}

std::optional<sim_types::JSONCollectorAI> read_traffic_dump(std::string_view id) {
    return read_dump<sim_types::JSONCollectorAI>(traffic_dump_folder, id, ".traffic_raw.json");
}

}  // namespace tlvn_link::ws
