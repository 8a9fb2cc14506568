#include "sim_types/airport_collector.hpp"

#include <chrono>
#include <string>
#include <utility>

#include "json/json.hpp"
#include "sim_types/airport.hpp"
#include "sim_types/airport_files.hpp"
#include "sim_types/elapsed_text.hpp"
#include "sim_types/output_record.hpp"
#include "state/hand_off.hpp"
#include "tlvn_link/logging/log.hpp"
#include "utils/path_calculator.hpp"

namespace tlvn_link::sim_types::airport_collector {
namespace {

constexpr const char* log_target = "tlvn_link::sim_types::airport_collector";

const airport_files::OutputKind airport_output{
    log_target, &state::AIRPORT_EXPORT_ENABLED, "DebugAirports/", "_raw.json", "GeneratedAirports/", ".json",
};

std::string airport_document(const JSONCollector& collector) {
    namespace paths = utils::path_calculator;
    Airport airport = Airport::from_facility_data(*collector.airport);

    const auto start = std::chrono::steady_clock::now();
    const auto since_start = [&] { return elapsed_text(std::chrono::steady_clock::now() - start); };
    paths::TaxiGraph graph;
    paths::build_taxi_points_from_paths(graph, collector.taxi_paths, collector.taxi_points, collector.gates,
                                        collector.taxi_names);
    TLVN_INFO(log_target, "Time to create points from paths: {} for airport: {}\n", since_start(), airport.icaoId);
    paths::merge_coincident_taxi_points(graph);
    airport.rawTaxiPoints = std::move(graph.nodes);
    TLVN_INFO(log_target, "Total time to create airport paths: {} for airport: {}\n", since_start(),
              airport.icaoId);

    airport.gates = convert_all<Gate>(collector.gates, Gate::from_raw);
    static_cast<AirportLists&>(airport) = AirportLists::from_collection(collector);

    std::string document;
    airport.serialize(document);
    return document;
}

}  // namespace

void generate_airport_file(const JSONCollector& collector) {
    std::optional<std::string_view> icao;
    if (collector.airport) icao = collector.airport->icao;
    airport_files::run_writer(
        airport_output, icao, [&] { return json::write(collector); }, [&] { return airport_document(collector); });
}

}  // namespace tlvn_link::sim_types::airport_collector
