#include "tlvn_link/airport_output/airport_writer.hpp"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "elapsed_text.hpp"
#include "tlvn_base/log_targets.hpp"
#include "tlvn_link/airport_output/airport.hpp"
#include "tlvn_link/airport_output/airport_files.hpp"
#include "tlvn_link/airport_output/output_record.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/logging/log.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "tlvn_link/airport_output/taxi_network.hpp"

namespace tlvn_link::airport_output::airport_writer {
namespace {

constexpr const char* log_target = tlvn_base::log_targets::airport_writer;

const airport_files::OutputKind airport_output{
    log_target, &state::AIRPORT_EXPORT_ENABLED, "DebugAirports/", "_raw.json", "GeneratedAirports/", ".json",
};

// The merged taxi network; it holds ids as bytes and names as views into the
// collector's name list, and its texts are made only as the document is written.
TaxiNetwork taxi_network(const sim_types::JSONCollector& collector, std::string_view icao) {
    const auto start = std::chrono::steady_clock::now();
    const auto since_start = [&] { return elapsed_text(std::chrono::steady_clock::now() - start); };
    TaxiNetwork network =
        build_taxi_network(collector.taxi_paths, collector.taxi_points, collector.gates, collector.taxi_names);
    TLVN_INFO(log_target, "Time to create points from paths: {} for airport: {}\n", since_start(), icao);
    merge_coincident(network);
    TLVN_INFO(log_target, "Total time to create airport paths: {} for airport: {}\n", since_start(), icao);
    return network;
}

// About what the processor's second-level cache holds beside the data being
// written. Outside export mode a large airport's document never stands whole
// in memory; export mode keeps it whole for the per-user file after the editor
// copy, and builds the raw dump as one text.
constexpr std::size_t document_piece_bytes = 256 * 1024;

void write_airport_document(const sim_types::JSONCollector& collector, const airport_files::DocumentSink& sink) {
    Airport airport = Airport::from_facility_data(*collector.airport);
    airport.rawTaxiPoints = taxi_network(collector, airport.icaoId);
    airport.gates = convert_all<Gate>(collector.gates, Gate::from_raw);
    static_cast<AirportLists&>(airport) = AirportLists::from_collection(collector);
    write_record_in_pieces(airport, document_piece_bytes, sink);
}

}  // namespace

bool generate_airport_file(const sim_types::JSONCollector& collector) {
    std::optional<std::string_view> icao;
    if (collector.airport) icao = collector.airport->icao;
    return airport_files::run_writer(
        airport_output, icao, [&] { return json::write(collector); },
        [&](const airport_files::DocumentSink& sink) { write_airport_document(collector, sink); });
}

std::string raw_dump_path(std::string_view stem) { return airport_files::raw_dump_path(airport_output, stem); }

}  // namespace tlvn_link::airport_output::airport_writer
