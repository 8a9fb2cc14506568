// The words that open the host's plain commands. The command handler answers
// them; a text opening with one of them is never a JSON command.
#pragma once

#include <string_view>

namespace tlvn_link::protocol::command_words {

inline constexpr std::string_view key_bind_reload = "KeyBindReload";
inline constexpr std::string_view get_data = "GetData";
inline constexpr std::string_view ping = "ping";
inline constexpr std::string_view quit = "Quit";
inline constexpr std::string_view get_facilities_data = "GetFacilitiesData";

// These take an argument after their ':'.
inline constexpr std::string_view set_frequency = "SetFrequency:";
inline constexpr std::string_view facilities_json = "FacilitiesJson:";
inline constexpr std::string_view traffic_facilities_json = "TrafficFacilitiesJson:";
inline constexpr std::string_view load_facilities_data = "LoadFacilitiesData:";
inline constexpr std::string_view load_traffic_facilities_data = "LoadTrafficFacilitiesData:";
inline constexpr std::string_view request_ai_info_data = "RequestAIInfoData:";

// The word without its ':'.
constexpr std::string_view bare(std::string_view word) { return word.substr(0, word.find(':')); }

}  // namespace tlvn_link::protocol::command_words
