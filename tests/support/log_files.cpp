/*
 * Reads back what a rolling log leaves on disk. gunzip decompresses a finished archive through
 * zlib and rejects one that ends early. waiting_rolls lists the roll files that lie beside a log,
 * sorted by their count.
 */
#include "tlvn_test/log_files.hpp"

#include <zlib.h>

#include <algorithm>
#include <regex>
#include <system_error>
#include <utility>

namespace tlvn_test {

std::optional<std::string> gunzip(const std::filesystem::path& path) {
    gzFile file = gzopen(path.string().c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string out;
    char buffer[4096];
    int got = 0;
    while ((got = gzread(file, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
    // A file cut short reads as far as it goes and then fails.
    const bool ok = got == 0 && gzeof(file) != 0;
    gzclose(file);
    if (!ok) return std::nullopt;
    return out;
}

std::vector<std::filesystem::path> waiting_rolls(const std::filesystem::path& log_path) {
    // Escapes every dot in the log's file name so that it matches literally; for x.log the form
    // matches x.log.123.7.roll and captures 7.
    const std::regex form(std::regex_replace(log_path.filename().string(), std::regex(R"(\.)"), R"(\.)") +
                          R"(\.[0-9]+\.([0-9]+)\.roll)");
    std::vector<std::pair<unsigned long long, std::filesystem::path>> found;
    std::error_code error;
    // A folder that cannot be read sets error and ends the loop, so the result is empty or partial
    // and nothing is thrown.
    for (std::filesystem::directory_iterator entry(log_path.parent_path(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::smatch match;
        if (std::regex_match(name, match, form)) found.emplace_back(std::stoull(match[1].str()), entry->path());
    }
    // The pairs sort by count as a number first, so roll 10 comes after roll 9 and not after roll
    // 1.
    std::sort(found.begin(), found.end());
    std::vector<std::filesystem::path> paths;
    for (auto& [count, path] : found) paths.push_back(std::move(path));
    return paths;
}

}  // namespace tlvn_test
