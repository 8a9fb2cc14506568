/*
 * Creates the per-test profile and working folders when a TempRoot is built, then writes files
 * below the root. write_config builds config.json by hand: each quote or backslash in the database
 * name gets a backslash before it, and the key codes are joined with commas. For example, port
 * 8080 with the defaults gives
 * {"sim_port":8080,"database":"airports.db","key_bindings":[0,0,0,0,0]}.
 */
#include "harness/temp_root.hpp"

#include <fstream>
#include <string>
#include <stdexcept>

namespace tlvn_harness {

TempRoot::TempRoot() {
    std::filesystem::create_directories(user_profile());
    std::filesystem::create_directories(work_dir());
}

std::filesystem::path TempRoot::user_folder() const {
    // Joined as a string instead of with operator/, so the separators stay the forward slashes
    // written here on every platform.
    return user_profile().string() + "/AppData/LocalLow/Orvelle, Inc/Talverin/";
}

void TempRoot::write_config(std::uint16_t port, std::string_view database, const KeyCodes& key_codes) const {
    std::string quoted;
    for (const char c : database) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    std::string codes;
    for (const std::int32_t code : key_codes) {
        if (!codes.empty()) codes += ',';
        codes += std::to_string(code);
    }
    write_config_text("{\"sim_port\":" + std::to_string(port) + ",\"database\":\"" + quoted + "\",\"key_bindings\":[" +
                      codes + "]}");
}

void TempRoot::write_config_text(std::string_view text) const { write_file(config_path(), text); }

void TempRoot::write_file(const std::filesystem::path& path, std::string_view bytes) const {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reported after the write, so a failed open or a short write both throw.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tlvn_harness
