// What a death test and its child share on both systems. On Linux the child
// is a fork of the test and shares its fixture; on Windows it is the test
// program started again, which runs the fixture's set-up anew.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "harness/temp_folder.hpp"

namespace tlvn_test {

// An exit code as the parent sees the child's: Linux keeps only the low
// eight bits, Windows the whole code.
constexpr int exit_code_as_seen(int code) {
#ifdef _WIN32
    return code;
#else
    return code & 0xFF;
#endif
}

inline constexpr const char* shared_folder_variable = "TLVN_TEST_SHARED_FOLDER";

// A fresh temporary folder, whose name the child finds in the environment:
// a child started anew gets its parent's folder, not one of its own.
inline std::filesystem::path make_shared_folder(const std::string& prefix) {
    if (const char* inherited = std::getenv(shared_folder_variable)) return inherited;
    const std::filesystem::path folder = tlvn_harness::make_temp_folder(prefix);
    ::setenv(shared_folder_variable, folder.string().c_str(), 1);
    return folder;
}

// In the parent only: the child ends without tearing down.
inline void remove_shared_folder(const std::filesystem::path& folder) {
    ::unsetenv(shared_folder_variable);
    tlvn_harness::remove_temp_folder(folder);
}

}  // namespace tlvn_test
