// setenv and unsetenv for the test programs of the Windows build, on the
// CRT's _putenv_s, so that the tests set their variables the same way on
// both systems. The CRT removes a variable set to the empty text.
#pragma once

#include <cstdlib>
#include <filesystem>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

// A std::filesystem::path's c_str() is a wide text on Windows.
inline int setenv(const char* name, const wchar_t* value, int overwrite) {
    return setenv(name, std::filesystem::path(value).string().c_str(), overwrite);
}

inline int unsetenv(const char* name) { return _putenv_s(name, "") == 0 ? 0 : -1; }
