#include "startup/user_paths.hpp"

#include <cstdlib>

#include "startup/unicode_text.hpp"

namespace tlvn_link::startup {

UserPaths user_paths(std::string_view user_profile) {
    std::string folder = std::string(user_profile) + "/AppData/LocalLow/Orvelle, Inc/Talverin/";
    return UserPaths{folder, folder + "config.json", folder + "talverin.log"};
}

std::optional<std::string> read_user_profile() {
#ifdef _WIN32
    const wchar_t* value = _wgetenv(L"USERPROFILE");
    if (value == nullptr) return std::nullopt;
    return utf8_from_wide(value);
#else
    const char* value = std::getenv("USERPROFILE");
    if (value == nullptr) return std::nullopt;
    return checked_utf8(value);
#endif
}

}  // namespace tlvn_link::startup
