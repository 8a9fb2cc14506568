/*
 * Turns the process arguments into UTF-8 texts, all or none. On Windows the wide command line is
 * split with CommandLineToArgvW and each element is converted from UTF-16; elsewhere each argv
 * element is checked and copied. Both paths go through all_texts, which stops at the first element
 * that fails to convert.
 */
#include "command_line.hpp"

#include "tlvn_base/os_text.hpp"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace tlvn_link::startup {
namespace {

// Every element through convert; nothing as soon as one does not convert.
template <class Char, class Convert>
std::optional<std::vector<std::string>> all_texts(int count, const Char* const* elements, Convert convert) {
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::optional<std::string> text = convert(elements[i]);
        // The texts already converted are dropped, so one bad element gives nothing for the whole
        // line.
        if (!text) return std::nullopt;
        texts.push_back(std::move(*text));
    }
    return texts;
}

}  // namespace

#ifdef _WIN32
std::optional<std::vector<std::string>> command_line_from_wide(int count, const wchar_t* const* arguments) {
    return all_texts(count, arguments, tlvn_base::utf8_from_wide);
}

std::optional<std::vector<std::string>> command_line(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return std::nullopt;
    std::optional<std::vector<std::string>> texts = command_line_from_wide(count, arguments);
    // Freed only after the conversion has copied every element into its own string, and freed on
    // failure too.
    LocalFree(arguments);
    return texts;
}
#else
std::optional<std::vector<std::string>> command_line(int argc, char** argv) {
    return all_texts(argc, argv, [](const char* element) { return tlvn_base::checked_utf8(element); });
}
#endif

}  // namespace tlvn_link::startup
