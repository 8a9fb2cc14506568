#include "remove_old_log.hpp"

#include <filesystem>
#include <system_error>

#include "tlvn_base/utf8.hpp"

namespace tlvn_link::startup {

void remove_old_log(const std::string& path) noexcept {
    try {
        const std::filesystem::path file = tlvn_base::utf8_path(path);
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(file, error);
        // A folder of that name is no log file: deleting it would fail anyway.
        if (error || std::filesystem::is_directory(status)) return;
        (void)std::filesystem::remove(file, error);
    } catch (...) {
        // Building the path can only fail for lack of memory; the log stays.
    }
}

}  // namespace tlvn_link::startup
