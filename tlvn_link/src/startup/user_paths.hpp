// The per-user folder and the two files of it that start-up needs. All are
// joined as plain UTF-8 text, with no separator normalisation.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tlvn_link::startup {

struct UserPaths {
    std::string user_folder;  // USERPROFILE + "/AppData/LocalLow/Orvelle, Inc/Talverin/"
    std::string config_path;  // user_folder + "config.json"
    std::string log_path;     // user_folder + "talverin.log"
};

[[nodiscard]] UserPaths user_paths(std::string_view user_profile);

// USERPROFILE as UTF-8; nothing when it is absent or not valid Unicode.
[[nodiscard]] std::optional<std::string> read_user_profile();

}  // namespace tlvn_link::startup
