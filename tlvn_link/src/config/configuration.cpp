#include "config/configuration.hpp"

namespace tlvn_link::config {

// Placeholder until the reader lands.
json::Result<Configuration> load_config(const std::string& path) {
    return json::Error{"configuration reader not built: " + path, 1, 0};
}

}  // namespace tlvn_link::config
