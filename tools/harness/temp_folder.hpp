// Fresh folders below the system's temporary folder, for tests that write
// files.
#pragma once

#include <filesystem>
#include <string_view>

namespace tlvn_harness {

// Creates a folder whose name is the prefix and random letters; throws when
// none can be made. The caller removes it.
[[nodiscard]] std::filesystem::path make_temp_folder(std::string_view prefix);

// Removes the folder and all in it; a folder already gone is no error.
void remove_temp_folder(const std::filesystem::path& folder) noexcept;

// A fresh folder for the object's lifetime, removed with all in it at the end.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix) : path_(make_temp_folder(prefix)) {}
    ~TempFolder() { remove_temp_folder(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return path_; }
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace tlvn_harness
