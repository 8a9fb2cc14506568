// A private temporary folder per fuzzing process, removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

inline const std::string& tmp_folder() {
    // Never destroyed, so that the exit handler can still use it.
    static const std::string* folder = [] {
        const char* base = std::getenv("TMPDIR");
        auto* made =
            new std::string(std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tlvn-fuzz-XXXXXX");
        if (::mkdtemp(made->data()) == nullptr) std::abort();
        return made;
    }();
    static const bool removed_at_exit = [] {
        return std::atexit([] {
                   std::error_code ec;
                   std::filesystem::remove_all(*folder, ec);
               }) == 0;
    }();
    (void)removed_at_exit;
    return *folder;
}

}  // namespace fuzz
