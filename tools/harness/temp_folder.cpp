/*
 * Creates folders with random names below the temporary folder, and removes them with all their
 * contents, ignoring errors.
 */
#include "harness/temp_folder.hpp"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tlvn_harness {

std::filesystem::path make_temp_folder(std::string_view prefix) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device random;
    // create_directory says false for a name already taken: another one then.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name(prefix);
        // Eight characters from the 36 letters and digits, each a random_device value modulo 36;
        // sizeof counts the closing null, hence the minus one.
        for (int i = 0; i < 8; ++i) name += letters[random() % (sizeof letters - 1)];
        if (std::filesystem::create_directory(base / name)) return base / name;
    }
    throw std::runtime_error("no fresh folder below " + base.string());
}

void remove_temp_folder(const std::filesystem::path& folder) noexcept {
    std::error_code ignored;
    // An empty path, as for a folder never made, is skipped.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

}  // namespace tlvn_harness
