// The settings file "config.json" of the per-user folder.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "json/result.hpp"

namespace tlvn_link::config {

struct Configuration {
    std::uint16_t sim_port = 0;
    std::string database;
    std::array<std::int32_t, 5> key_bindings{};

    bool operator==(const Configuration&) const = default;
};

// Reads the whole file as UTF-8 and parses it strictly. The error carries
// the file-system error, or the reader's fault with its line and column.
[[nodiscard]] json::Result<Configuration> load_config(const std::string& path);

}  // namespace tlvn_link::config
