// Writes seed inputs for fuzz_facility_routing: the stand-in's answer to the
// collector's two facility definitions for every fixture airport, in the
// target's input form (type byte, two bytes of block length, block; 0xFF
// ends a load). Built on request only:
//   cmake --build <fuzz build> --target fuzz_make_routing_seeds
//   <fuzz build>/fuzz_make_routing_seeds sim-standin/airports fuzz/corpus/fuzz_facility_routing
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sim_standin/facilities.hpp"
#include "tlvn_link/sim_collector/facility_definitions.hpp"

namespace {

namespace collector = tlvn_link::sim_collector;

constexpr std::size_t data_offset = 40;
constexpr std::size_t type_offset = 24;

bool write_seed(const std::filesystem::path& path, const std::vector<std::string>& texts,
                const nlohmann::json& airport) {
    sim_standin::FacilityDefinition definition;
    for (const std::string& text : texts)
        if (!definition.add(text)) {
            std::fprintf(stderr, "the stand-in refuses %s\n", text.c_str());
            return false;
        }
    std::uint32_t unique_id = 0;
    std::string seed;
    for (const sim_standin::MessageBytes& message : sim_standin::facility_messages(definition, airport, 1, unique_id)) {
        const std::size_t length = message.size() - data_offset;
        if (length > 0xFFFF) return false;
        seed += static_cast<char>(message[type_offset]);
        seed += static_cast<char>(length & 0xFF);
        seed += static_cast<char>(length >> 8);
        seed.append(message.begin() + data_offset, message.end());
    }
    seed += static_cast<char>(0xFF);
    std::ofstream(path, std::ios::binary) << seed;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <airport folder> <corpus folder>\n", argv[0]);
        return 2;
    }
    sim_standin::AirportLibrary library;
    library.load_directory(argv[1]);
    for (const std::string& icao : library.icao_codes()) {
        const nlohmann::json& airport = *library.find(icao);
        const std::filesystem::path folder = argv[2];
        if (!write_seed(folder / ("standin_" + icao), collector::airport_facility_definition_texts(), airport) ||
            !write_seed(folder / ("standin_" + icao + "_traffic"), collector::traffic_facility_definition_texts(),
                        airport))
            return 1;
    }
    return 0;
}
