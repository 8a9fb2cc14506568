// Which taxi path types reach the airport file's taxi network, and which of
// them lead to a parking place, as the written file shows them.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "user_airport_folder.hpp"

namespace tlvn_link::airport_output {
namespace {

using PathTypeRows = test::UserAirportFolder;

struct PathTypeRow {
    std::uint32_t path_type;
    bool used;
    bool is_gate;
};

// Types 0 to 4 are used, 3 ends at a parking place; every type above 4 is left out.
constexpr PathTypeRow rows[] = {
    {0, true, false}, {1, true, false},  {2, true, false},           {3, true, true},
    {4, true, false}, {5, false, false}, {0xFFFFFFFF, false, false},
};

TEST_F(PathTypeRows, EachTypeIsUsedOrLeftOutAndOnlyParkingPathsEndAtAGate) {
    sim_types::JSONCollector collector;
    collector.airport.emplace();
    collector.airport->icao = "ZZPT";
    collector.gates.resize(1);
    collector.gates[0].bias_x = -50.0f;
    collector.gates[0].bias_z = -50.0f;
    // Every path between two points of its own, so that no two of them meet.
    for (const PathTypeRow& row : rows) {
        const auto first = static_cast<std::uint32_t>(collector.taxi_points.size());
        const float x = static_cast<float>(first) * 10.0f;
        collector.taxi_points.push_back({1, 0, x, 0.0f});
        collector.taxi_points.push_back({1, 0, x, 5.0f});
        collector.taxi_paths.push_back({row.path_type, 0, 0, first, row.path_type == 3 ? 0 : first + 1, 0, 10.0f});
    }
    ASSERT_TRUE(airport_writer::generate_airport_file(collector));

    // Connections per path type, and whether they were marked as going to a gate.
    const nlohmann::json document = nlohmann::json::parse(read_user_file("ZZPT"));
    std::map<std::uint32_t, std::pair<int, int>> written;
    for (const auto& point : document.at("rawTaxiPoints")) {
        for (const auto& connection : point.at("connections")) {
            auto& [count, gates] = written[connection.at("pathType").get<std::uint32_t>()];
            ++count;
            gates += connection.at("isGate").get<bool>() ? 1 : 0;
        }
    }
    for (const PathTypeRow& row : rows) {
        SCOPED_TRACE(row.path_type);
        // A used path gives an edge each way.
        const std::pair<int, int> expected = row.used ? std::pair{2, row.is_gate ? 2 : 0} : std::pair{0, 0};
        const auto found = written.find(row.path_type);
        const std::pair<int, int> seen = found != written.end() ? found->second : std::pair{0, 0};
        EXPECT_EQ(seen, expected);
    }
    EXPECT_EQ(written.size(), 5u);
}

}  // namespace
}  // namespace tlvn_link::airport_output
