/*
 * Builds the per-user folder from the profile path by plain appending, so the folder ends in a
 * slash and the two file names join directly onto it.
 */
#include "user_paths.hpp"

#include "tlvn_base/os_text.hpp"

namespace tlvn_link::startup {

UserPaths user_paths(std::string_view user_profile) {
    std::string folder = std::string(user_profile) + "/AppData/LocalLow/Orvelle, Inc/Talverin/";
    return UserPaths{folder, folder + "config.json", folder + "talverin.log"};
}

std::optional<std::string> read_user_profile() { return tlvn_base::environment_text("USERPROFILE"); }

}  // namespace tlvn_link::startup
