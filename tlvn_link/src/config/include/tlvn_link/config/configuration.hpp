// The settings file "config.json" of the per-user folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tlvn_link/json/field.hpp"
#include "tlvn_link/json/result.hpp"

namespace tlvn_link::config {

struct Configuration {
    std::uint16_t sim_port = 0;
    std::string database;
    std::array<std::int32_t, 5> key_bindings{};

    bool operator==(const Configuration&) const = default;

    static constexpr std::string_view json_name = "Configuration";
    static constexpr auto json_fields = std::tuple{
        json::field("sim_port", &Configuration::sim_port),
        json::field("database", &Configuration::database),
        json::field("key_bindings", &Configuration::key_bindings),
    };
};

// Parses one configuration document strictly: one value, blanks around it.
[[nodiscard]] json::Result<Configuration> read_config(std::string_view text);

// Reads the whole file as UTF-8 and parses it strictly; anything but a
// regular file of at most max_config_bytes is refused unread. The error carries
// the file-system error, or the reader's fault with its line and column.
[[nodiscard]] json::Result<Configuration> load_config(const std::string& path);

// The failure as a fatal message: a file error as it stands, a reader's
// fault with its line and column.
[[nodiscard]] std::string failure_text(const json::Error& error);

}  // namespace tlvn_link::config
