// A per-test temporary root: a USERPROFILE folder and a working folder, so
// that "../Editor/StreamingAirports/" (relative to the working folder) lands
// inside the root as well. Removed with everything in it on destruction.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "harness/read_file.hpp"
#include "harness/temp_folder.hpp"

namespace tlvn_harness {

using KeyCodes = std::array<std::int32_t, 5>;

class TempRoot {
public:
    TempRoot();

    [[nodiscard]] const std::filesystem::path& root() const noexcept { return root_.path(); }
    // The value given to the program as USERPROFILE.
    [[nodiscard]] std::filesystem::path user_profile() const { return root_ / "profile"; }
    // USERPROFILE + "/AppData/LocalLow/Orvelle, Inc/Talverin/", joined as text.
    [[nodiscard]] std::filesystem::path user_folder() const;
    [[nodiscard]] std::filesystem::path work_dir() const { return root_ / "work"; }
    // Where "../Editor/StreamingAirports/" leads from the working folder.
    [[nodiscard]] std::filesystem::path editor_folder() const { return root_ / "Editor" / "StreamingAirports"; }
    [[nodiscard]] std::filesystem::path config_path() const { return user_folder() / "config.json"; }
    [[nodiscard]] std::filesystem::path log_path() const { return user_folder() / "talverin.log"; }

    // config.json in the object form; creates the per-user folder.
    void write_config(std::uint16_t port, std::string_view database = "airports.db",
                      const KeyCodes& key_codes = {}) const;
    // config.json holding exactly these bytes; creates the per-user folder.
    void write_config_text(std::string_view text) const;
    // Any file below the root, its folders created.
    void write_file(const std::filesystem::path& path, std::string_view bytes) const;

private:
    tlvn_harness::TempFolder root_{"tlvn-e2e-"};
};

}  // namespace tlvn_harness
