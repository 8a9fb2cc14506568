// The JSON commands that the util_monitor thread reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/record.hpp"

namespace tlvn_link::util_monitor {

// Its JSON form is an object with one text field, "command", under the name "RequestCommand";
// json_fields pairs each JSON key with the member it fills.
struct RequestCommand {
    std::string command;

    static constexpr std::string_view json_name = "RequestCommand";
    static constexpr auto json_fields = std::tuple{json::field("command", &RequestCommand::command)};
};

struct FrequencySetCommand {
    std::string command;
    // Defaults to zero and is filled from the JSON key "frequency".
    std::uint32_t frequency = 0;

    static constexpr std::string_view json_name = "FrequencySetCommand";
    // The same "command" key as RequestCommand, plus "frequency", under its own json_name.
    static constexpr auto json_fields = std::tuple{
        json::field("command", &FrequencySetCommand::command),
        json::field("frequency", &FrequencySetCommand::frequency),
    };
};

}  // namespace tlvn_link::util_monitor
