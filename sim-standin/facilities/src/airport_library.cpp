// Fixture airports by ICAO code.
#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "sim_standin/facilities.hpp"

namespace sim_standin {
namespace {

std::string icao_of(const nlohmann::json& dump) {
    // A dump that is not an object, or has no "airport" object, throws instead of being stored
    // under no key.
    const auto header = dump.is_object() ? dump.find("airport") : dump.end();
    if (header == dump.end() || !header->is_object())
        throw std::runtime_error("airport dump has no \"airport\" object");
    const auto icao = header->find("icao");
    if (icao == header->end() || !icao->is_string())
        throw std::runtime_error("airport dump has no string \"icao\" in its \"airport\" object");
    return icao->get<std::string>();
}

}  // namespace

void AirportLibrary::add(nlohmann::json airport_dump) {
    // The ICAO is read before the dump is moved; a throw here leaves the library unchanged, and a
    // known ICAO is replaced.
    std::string icao = icao_of(airport_dump);
    airports_.insert_or_assign(std::move(icao), std::move(airport_dump));
}

void AirportLibrary::load_directory(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    try {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    } catch (const std::filesystem::filesystem_error& e) {
        throw std::runtime_error("cannot list airport folder " + folder.string() + ": " + e.what());
    }
    // Sorting fixes the load order, so when two files share an ICAO the one later in path order
    // wins.
    std::ranges::sort(files);
    // Read every file before adding any, so a bad file leaves the library as it was.
    std::vector<std::pair<std::string, nlohmann::json>> loaded;
    for (const auto& file : files) {
        try {
            std::ifstream in(file, std::ios::binary);
            // Every failure, from opening, parsing or a missing header, is rethrown with the
            // file's path.
            if (!in) throw std::runtime_error("cannot open the file");
            auto dump = nlohmann::json::parse(in);
            std::string icao = icao_of(dump);
            loaded.emplace_back(std::move(icao), std::move(dump));
        } catch (const std::exception& e) {
            throw std::runtime_error("bad airport file " + file.string() + ": " + e.what());
        }
    }
    // Runs only once every file has loaded; entries already in the library with the same ICAO are
    // replaced.
    for (auto& [icao, dump] : loaded) airports_.insert_or_assign(std::move(icao), std::move(dump));
}

const nlohmann::json* AirportLibrary::find(std::string_view icao) const {
    // The transparent std::less<> comparator looks up a string_view without building a
    // std::string.
    const auto it = airports_.find(icao);
    return it == airports_.end() ? nullptr : &it->second;
}

std::vector<std::string> AirportLibrary::icao_codes() const {
    std::vector<std::string> codes;
    // The map keeps its keys sorted, so the codes come out in ascending order.
    for (const auto& entry : airports_) codes.push_back(entry.first);
    return codes;
}

}  // namespace sim_standin
