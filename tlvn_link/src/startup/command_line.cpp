#include "startup/command_line.hpp"

#include "startup/unicode_text.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace tlvn_link::startup {

#ifdef _WIN32
std::optional<std::vector<std::string>> command_line(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return std::nullopt;
    std::optional<std::vector<std::string>> texts(std::in_place);
    for (int i = 0; i < count && texts; ++i) {
        std::optional<std::string> text = utf8_from_wide(arguments[i]);
        if (text) texts->push_back(std::move(*text));
        else texts.reset();
    }
    LocalFree(arguments);
    return texts;
}
#else
std::optional<std::vector<std::string>> command_line(int argc, char** argv) {
    std::vector<std::string> texts;
    for (int i = 0; i < argc; ++i) {
        std::optional<std::string> text = checked_utf8(argv[i]);
        if (!text) return std::nullopt;
        texts.push_back(std::move(*text));
    }
    return texts;
}
#endif

}  // namespace tlvn_link::startup
