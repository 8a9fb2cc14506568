// The airport writers on arbitrary raw dumps, as "FacilitiesJson:" and
// "TrafficFacilitiesJson:" run them. The first byte picks the collection
// kind (bit 0) and the values no dump can hold that replace every float
// (bits 1 and 2: see Poison), the rest is the dump. The writers run for real, in export mode, in
// a private sandbox; after each run every file must sit directly in one of
// the writers' folders, whatever the ICAO text holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "poison.hpp"
#include "sandbox.hpp"
#include "tlvn_link/airport_output/airport_writer.hpp"
#include "tlvn_link/airport_output/airport_writer_ai.hpp"
#include "tlvn_link/json/json.hpp"
#include "tlvn_link/sim_types/json_collector.hpp"
#include "tlvn_link/sim_types/json_collector_ai.hpp"

namespace {

using namespace tlvn_link;
using namespace tlvn_link::sim_types;

template <class Collection, class Write>
void write_documents(Collection collection, fuzz::Poison poison, Write write) {
    if (collection.airport && !fuzz::file_names_fit(collection.airport->icao)) return;
    poison.apply(collection);
    write(collection);
    fuzz::check_and_clear_outputs(true);
    // A refused ICAO skips the document; build it once under a plain name.
    if (collection.airport) {
        collection.airport->icao = "FUZZ";
        write(collection);
        fuzz::check_and_clear_outputs(true);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_sandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const fuzz::Poison poison(data[0] >> 1);
    if (data[0] % 2 == 0) {
        json::Result<JSONCollector> collector = json::read<JSONCollector>(text);
        if (!collector) return 0;
        write_documents(*collector, poison,
                        [](const JSONCollector& c) { airport_output::airport_writer::generate_airport_file(c); });
        write_documents(JSONCollectorAI::from_collector(std::move(*collector)), poison, [](const JSONCollectorAI& c) {
            airport_output::airport_writer_ai::generate_traffic_airport_file(c);
        });
    } else {
        json::Result<JSONCollectorAI> collector = json::read<JSONCollectorAI>(text);
        if (!collector) return 0;
        write_documents(std::move(*collector), poison, [](const JSONCollectorAI& c) {
            airport_output::airport_writer_ai::generate_traffic_airport_file(c);
        });
    }
    return 0;
}
