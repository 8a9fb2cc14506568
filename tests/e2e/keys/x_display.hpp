// A private X display for the key tests: Xvfb on a display number it picks
// itself (-displayfd), and xdotool run against that display.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tlvn_e2e::keys {

// The program's full path when it is on PATH.
[[nodiscard]] std::optional<std::filesystem::path> find_on_path(const std::string& name);

class XvfbDisplay {
public:
    // Starts Xvfb with its output in log_file; name() is empty when the
    // server did not come up within the timeout.
    XvfbDisplay(const std::filesystem::path& xvfb, const std::filesystem::path& log_file,
                std::chrono::milliseconds timeout);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N"
    [[nodiscard]] const std::string& name() const noexcept { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Runs xdotool with the arguments on the display; its exit code, or nothing
// when it did not end within the timeout.
[[nodiscard]] std::optional<int> run_xdotool(const std::filesystem::path& xdotool, const std::string& display,
                                             const std::vector<std::string>& arguments,
                                             std::chrono::milliseconds timeout);

}  // namespace tlvn_e2e::keys
