/*
 * Writes the traffic airport file for one traffic collection through the shared run_writer, with
 * the traffic folders and endings. The raw dump is the JSON text of the whole collection. Unlike
 * the full airport writer, which hands its document to the sink in pieces, this writer builds the
 * traffic document whole in one string and hands it over in one piece.
 */
#include "tlvn_link/airport_output/airport_writer_ai.hpp"

#include <string>

#include "tlvn_base/log_targets.hpp"
#include "tlvn_link/airport_output/airport_files.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/state/hand_off.hpp"
#include "traffic_airport.hpp"

namespace tlvn_link::airport_output::airport_writer_ai {
namespace {

// Governed by TRAFFIC_EXPORT_ENABLED. For stem "KJFK" the raw dump ends in ".traffic_raw.json" and
// the document in ".traffic.json".
const airport_files::OutputKind traffic_output{
    tlvn_base::log_targets::airport_writer_ai,
    &state::TRAFFIC_EXPORT_ENABLED,
    "DebugTrafficAirports/",
    ".traffic_raw.json",
    "GeneratedTrafficAirports/",
    ".traffic.json",
};

}  // namespace

bool generate_traffic_airport_file(const sim_types::JSONCollectorAI& collector) {
    // Left empty without an airport header, so run_writer writes "{}" under "Unknown" and no raw
    // dump.
    std::optional<std::string_view> icao;
    if (collector.airport) icao = collector.airport->icao;
    return airport_files::run_writer(
        traffic_output, icao, [&] { return json::write(collector); },
        [&](const airport_files::DocumentSink& sink) {
            // Dereferencing collector.airport relies on run_writer building the document only when
            // icao is present.
            std::string document;
            TrafficAirport::from_collection(*collector.airport, collector).serialize(document);
            sink(document);
        });
}

std::string raw_dump_path(std::string_view stem) { return airport_files::raw_dump_path(traffic_output, stem); }

}  // namespace tlvn_link::airport_output::airport_writer_ai
