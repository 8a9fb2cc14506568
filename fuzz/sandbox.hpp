// The folders the airport writers and the dump reader use, inside the
// process's temporary folder: the working folder, the editor folders beside
// it, the per-user folder. After each run every file must sit directly in
// one of the writers' folders, whatever the data held.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tmp_folder.hpp"

namespace fuzz {

namespace fs = std::filesystem;

inline constexpr std::string_view dump_folders[] = {
    "Editor/StreamingAirports/DebugAirports",
    "Editor/StreamingAirports/DebugTrafficAirports",
};
inline constexpr std::string_view document_folders[] = {
    "Editor/StreamingAirports/GeneratedAirports",
    "Editor/StreamingAirports/GeneratedTrafficAirports",
    "profile/AppData/LocalLow/Orvelle, Inc/Talverin/GeneratedAirports",
};

// The longest ending a writer adds to the ICAO.
inline constexpr std::size_t longest_ending = std::string_view(".traffic_raw.json").size();

// A name longer than the file system takes fails the write, which is fatal
// by design; inputs that would write one are left out.
inline bool file_names_fit(std::string_view icao) { return icao.size() + longest_ending <= 255; }

inline fs::path sandbox() { return fs::path(tmp_folder()) / "sandbox"; }

inline bool is_output_folder(const fs::path& folder) {
    for (std::string_view allowed : dump_folders)
        if (folder == sandbox() / allowed) return true;
    for (std::string_view allowed : document_folders)
        if (folder == sandbox() / allowed) return true;
    return false;
}

inline bool is_on_the_way(const fs::path& folder) {
    const std::string text = folder.lexically_relative(sandbox()).generic_string();
    if (text == "work" || text == "log") return true;
    const auto below = [&](std::string_view allowed) {
        return allowed.starts_with(text) && allowed.substr(text.size()).starts_with("/");
    };
    for (std::string_view allowed : dump_folders)
        if (below(allowed)) return true;
    for (std::string_view allowed : document_folders)
        if (below(allowed)) return true;
    return is_output_folder(folder);
}

// Aborts on any file or folder outside the writers' folders, then empties
// the document folders (and the dump folders with clear_dumps).
inline void check_and_clear_outputs(bool clear_dumps) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(tmp_folder(), ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        const fs::path& path = it->path();
        if (it->is_directory()) {
            if (path == sandbox() || is_on_the_way(path)) continue;
        } else if (is_output_folder(path.parent_path()) || path.parent_path() == sandbox() / "log" ||
                   path.parent_path() == fs::path(tmp_folder())) {
            continue;
        }
        std::fprintf(stderr, "a writer left %s outside its folders\n", path.c_str());
        std::abort();
    }
    for (std::string_view folder : document_folders)
        for (const auto& entry : fs::directory_iterator(sandbox() / folder, ec)) fs::remove(entry.path(), ec);
    if (clear_dumps)
        for (std::string_view folder : dump_folders)
            for (const auto& entry : fs::directory_iterator(sandbox() / folder, ec)) fs::remove(entry.path(), ec);
}

// Creates the folders, makes "work" the working folder and "profile" the
// user profile, sets the log up in "log" and turns both export modes on.
inline void enter_sandbox() {
    for (std::string_view folder : dump_folders) fs::create_directories(sandbox() / folder);
    for (std::string_view folder : document_folders) fs::create_directories(sandbox() / folder);
    fs::create_directories(sandbox() / "work");
    fs::create_directories(sandbox() / "log");
    if (::chdir((sandbox() / "work").c_str()) != 0) std::abort();
    ::setenv("USERPROFILE", (sandbox() / "profile").c_str(), 1);
    // Warnings are formatted as in the program.
    if (auto result = tlvn_link::logging::set_up(sandbox() / "log" / "talverin.log"); !result) {
        std::fprintf(stderr, "%s\n", result.error().c_str());
        std::abort();
    }
    tlvn_link::state::AIRPORT_EXPORT_ENABLED.set();
    tlvn_link::state::TRAFFIC_EXPORT_ENABLED.set();
}

}  // namespace fuzz
