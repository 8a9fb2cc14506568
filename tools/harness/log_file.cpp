/*
 * Splits the log file's text for the tests: at line feeds, with a trailing carriage return
 * removed, or at the full carriage-return and line-feed pair.
 */
#include "harness/log_file.hpp"

#include <string_view>

#include "harness/temp_root.hpp"

namespace tlvn_harness {
namespace {

// Returns the pieces between separators. A separator at the very end adds no empty piece, so
// "a\r\nb\r\n" gives "a" and "b", while "a\r\n\r\nb" keeps the empty middle piece; empty text
// gives no pieces.
std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    return parts;
}

}  // namespace

std::vector<std::string> read_log_lines(const std::filesystem::path& path) {
    std::vector<std::string> lines = split(read_file(path), "\n");
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

std::vector<std::string> read_log_records(const std::filesystem::path& path) { return split(read_file(path), "\r\n"); }

std::vector<std::string> records_containing(const std::filesystem::path& path, const std::string& piece) {
    std::vector<std::string> found;
    for (std::string& record : read_log_records(path))
        if (record.find(piece) != std::string::npos) found.push_back(std::move(record));
    return found;
}

}  // namespace tlvn_harness
